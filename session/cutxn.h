#pragma once
// Library transactions around verbs that change stored data, and the
// Confirm exchange (not used by the administration client).

#include <cstdint>

#include "session/sess.h"

int cuBeginTxn(SessRecord& s);
// Sends EndTxn with the caller's vote and reason and replaces both with the
// server's vote and reason.
int cuEndTxn(SessRecord& s, uint8_t& vote, uint8_t& reason);
// 0 when the server answers yes, 157 for no, 136 for another reply.
int cuConfirm(SessRecord& s);
int cuConfirmResp(SessRecord& s, uint8_t answer);
