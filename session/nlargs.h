// The typed arguments of a message: what the formatter of session/nlmsg.h,
// the trace and the message services pass inserts as. Kept apart so that a
// caller that only passes arguments along need not see the formatter.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// A text of the client's own passed as an insert (the text of another of
// its messages): the outputs look for no secret in it, as they look in
// every other text insert (session/secrets.h).
struct NLOwn {
  std::string_view text;
};

// One argument of a message, with the type it really has.
class NLArg {
 public:
  enum class Kind : std::uint8_t { Int, UInt, Double, Str };

  constexpr NLArg(char v) : kind_(Kind::Int), width_(4) { v_.i = v; }
  constexpr NLArg(signed char v) : kind_(Kind::Int), width_(4) { v_.i = v; }
  constexpr NLArg(unsigned char v) : kind_(Kind::UInt), width_(4) { v_.u = v; }
  constexpr NLArg(short v) : kind_(Kind::Int), width_(4) { v_.i = v; }
  constexpr NLArg(unsigned short v) : kind_(Kind::UInt), width_(4) { v_.u = v; }
  constexpr NLArg(int v) : kind_(Kind::Int), width_(4) { v_.i = v; }
  constexpr NLArg(unsigned v) : kind_(Kind::UInt), width_(4) { v_.u = v; }
  constexpr NLArg(long v) : kind_(Kind::Int), width_(sizeof(long)) { v_.i = v; }
  constexpr NLArg(unsigned long v) : kind_(Kind::UInt), width_(sizeof(long)) { v_.u = v; }
  constexpr NLArg(long long v) : kind_(Kind::Int), width_(8) { v_.i = v; }
  constexpr NLArg(unsigned long long v) : kind_(Kind::UInt), width_(8) { v_.u = v; }
  constexpr NLArg(double v) : kind_(Kind::Double), width_(8) { v_.d = v; }
  constexpr NLArg(float v) : kind_(Kind::Double), width_(8) { v_.d = v; }
  // Texts: a null pointer prints as "(null)". The text must outlive the call.
  constexpr NLArg(const char* s) : kind_(Kind::Str), width_(8) {
    v_.s.p = s;
    v_.s.n = s ? std::char_traits<char>::length(s) : 0;
  }
  constexpr NLArg(char* s) : NLArg(static_cast<const char*>(s)) {}
  constexpr NLArg(std::string_view s) : kind_(Kind::Str), width_(8) {
    v_.s.p = s.data();
    v_.s.n = s.size();
  }
  NLArg(const std::string& s) : NLArg(std::string_view(s)) {}
  constexpr NLArg(std::nullptr_t) : kind_(Kind::Str), width_(8) {
    v_.s.p = nullptr;
    v_.s.n = 0;
  }
  constexpr NLArg(NLOwn own) : NLArg(own.text) { own_ = true; }
  // Other pointers and bool have no conversion in a message: refuse them at
  // compile time rather than print an address or a truth value by accident.
  template <class T>
  NLArg(const T*) = delete;
  NLArg(bool) = delete;

  Kind kind() const { return kind_; }
  unsigned width() const { return width_; }  // bytes of the caller's integer
  long long asInt() const { return v_.i; }
  unsigned long long asUInt() const { return v_.u; }
  double asDouble() const { return v_.d; }
  std::string_view asStr() const { return {v_.s.p ? v_.s.p : "(null)", v_.s.p ? v_.s.n : 6}; }
  bool isNullStr() const { return kind_ == Kind::Str && v_.s.p == nullptr; }
  // A text of the client's own (NLOwn).
  bool isOwn() const { return own_; }

 private:
  Kind kind_;
  std::uint8_t width_;
  bool own_ = false;
  union {
    long long i;
    unsigned long long u;
    double d;
    struct {
      const char* p;
      std::size_t n;
    } s;
  } v_{};
};

using NLArgList = std::span<const NLArg>;

namespace nl_detail {
template <class... A>
std::array<NLArg, sizeof...(A)> pack(const A&... a) {
  return {NLArg(a)...};
}
}  // namespace nl_detail
