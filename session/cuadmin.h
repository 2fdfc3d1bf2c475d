#pragma once
// The administrative command verb: one command text out (AdmCmd), the
// answer back one AdmCmdResp body at a time. The body is a stream of
// response items (see VerbResponseBuilder in session/verb.h).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "session/sess.h"

// Longest command text that fits the verb buffer.
inline constexpr size_t kCuMaxCommand = 32768 - 10;

// Sends one command; last = 1 on the last command of a sequence. Returns 0,
// 136 for a text too long for a verb (nothing sent), or sessSendVerb's code.
// A secret command (one holding a password) is neither traced nor dumped
// beyond its verb header.
int cuAdmCmd(SessRecord& s, std::string_view text, uint8_t last, uint8_t responseOption,
             bool secret = false);

// Receives one AdmCmdResp; body points into the session's verb buffer (valid
// until the next receive). On failure body is null and length 0; a verb of
// another kind gives 136 and ends the session.
int cuGetAdmCmdResp(SessRecord& s, const uint8_t*& body, size_t& length);

// The command as it may be traced: the password of REGISTER/UPDATE ADMIN
// and NODE commands replaced by asterisks.
std::string cuMaskCommand(std::string_view text);
