// The conversation's link to a real session of the session library.
#pragma once

#include <memory>

#include "client/conv.h"
#include "session/sess.h"

namespace vrt {

class SessRecordLink final : public SessionLink {
 public:
  SessRecordLink();
  ~SessRecordLink() override;

  SessRecord& Record() { return *rec_; }

  void Configure(const LogonParams& params) override;
  void SetSessionType(std::uint8_t type) override;
  int Init() override;
  int Open() override;
  int Close() override;
  int Terminate() override;
  bool IsUninit() const override;
  int AdmCmd(std::string_view text, std::uint8_t last, std::uint8_t option,
             bool sensitive) override;
  int GetAdmCmdResp(const std::uint8_t** body, std::size_t* length) override;
  int UpdVerifier(std::string& oldPassword, std::string& newPassword) override;
  int CodePage() const override;

 private:
  std::unique_ptr<SessRecord> rec_;
};

// The link of the program's one session (AppConv uses it).
SessRecordLink& AppSessionLink();

}  // namespace vrt
