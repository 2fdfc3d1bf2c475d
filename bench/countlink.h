// A session link for the benchmarks that passes everything to another and
// counts the bytes of the AdmCmdResp bodies read through it, keeping a copy
// of them when asked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/conv.h"

namespace vrtbench {

class CountingLink : public vrt::SessionLink {
 public:
  explicit CountingLink(vrt::SessionLink& inner) : inner_(inner) {}
  std::size_t bytes = 0;
  std::vector<std::vector<std::uint8_t>>* keep = nullptr;  // the bodies, when set

  vrt::SessionLink& Inner() { return inner_; }
  void Configure(const vrt::LogonParams& p) override { inner_.Configure(p); }
  void SetSessionType(std::uint8_t t) override { inner_.SetSessionType(t); }
  int Init() override { return inner_.Init(); }
  int Open() override { return inner_.Open(); }
  int Close() override { return inner_.Close(); }
  int Terminate() override { return inner_.Terminate(); }
  bool IsUninit() const override { return inner_.IsUninit(); }
  int AdmCmd(std::string_view t, std::uint8_t l, std::uint8_t o, bool s) override {
    return inner_.AdmCmd(t, l, o, s);
  }
  int GetAdmCmdResp(const std::uint8_t** body, std::size_t* length) override {
    const int rc = inner_.GetAdmCmdResp(body, length);
    if (rc == 0) {
      bytes += *length;
      if (keep != nullptr) keep->emplace_back(*body, *body + *length);
    }
    return rc;
  }
  int UpdVerifier(std::string& o, std::string& n) override { return inner_.UpdVerifier(o, n); }
  int CodePage() const override { return inner_.CodePage(); }

 private:
  vrt::SessionLink& inner_;
};

}  // namespace vrtbench
