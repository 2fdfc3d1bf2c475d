#pragma once
// Sign-on and the verifier update.
//
// Sign-on, run by sessOpen after the transport opened:
//   Identify -> IdentifyResp   (server facts and code page into SessRecord)
//   SignOn   -> SignOnResp     (result r refuses with 50 + r)
//   session type 2 stops here; otherwise, when SignOnResp asks for it, the
//   DES challenge (sessSignOnAuth), then AuthResult (byte 11 must be 1).
//
// The challenge: Kp = desUtEncKey(upper-cased password in the server's code
// page). The client draws R1 (the session key) and R2 and sends
// E_Kp(R1 R2); the server answers E_R1(proof R3) where proof must equal R2;
// only then the client sends E_R1(R3). All under the fixed vector; a wrong
// proof ends the sign-on with 138 and no answer. Afterwards command texts and
// passwords travel enciphered with R1.

#include <cstddef>
#include <cstdint>
#include <string>

#include "session/sess.h"

int cuIdentify(SessRecord& s);
int cuGetIdentifyResp(SessRecord& s);
int cuSignOn(SessRecord& s);
int cuGetSignOnResp(SessRecord& s);
// Sends one SignOnAuth with the given data.
int cuSignOnAuth(SessRecord& s, const uint8_t* data, size_t length);
int cuGetAuthResult(SessRecord& s);
int cuPing(SessRecord& s);

// The DES challenge with a password of `length` characters (1 to 64, not
// yet upper-cased or converted; the caller's text is not changed).
int sessSignOnAuth(SessRecord& s, const char* password, size_t length);

// The sign-on dialogue (inside sessOpen). keepOpen tells the caller not to
// close the session on failure (the password callback failed).
int sessSignOn(SessRecord& s, bool& keepOpen);

// Password file name: when PASSWORDDIR ends with a path separator, appends
// the hash of the server name and ".PWD" to it.
void sessPswdFileName(SessRecord& s);
// The 8-digit hash text of a server name (9 bytes with the terminator).
void sessHashServerName(const char* name, char out[9]);

// Password change on a session signed on with session type 8: BeginTxn,
// VerUpd, EndTxn. Both passwords are upper-cased in place. Returns 0, 113
// (a password empty or longer than 64), the server's reason code when it
// votes abort (kSessChangeRefused when it gives none), or a session code.
int cuUpdVerifier(SessRecord& s, std::string& oldPassword, std::string& newPassword);
