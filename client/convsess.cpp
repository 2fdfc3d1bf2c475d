// The conversation's link to a real session of the session library.
#include "client/convsess.h"

#include "session/cuadmin.h"
#include "session/cucommon.h"
#include "session/verb.h"

namespace vrt {

SessRecordLink::SessRecordLink() : rec_(std::make_unique<SessRecord>()) {}

SessRecordLink::~SessRecordLink() {
  sessClose(*rec_);
  sessTerminate(*rec_);
}

void SessRecordLink::Configure(const LogonParams& p) {
  // A fresh record: nothing of an earlier session is carried over.
  sessClose(*rec_);
  sessTerminate(*rec_);
  rec_ = std::make_unique<SessRecord>();
  SessRecord& s = *rec_;
  s.serverAddress = p.serverAddress;
  s.serverPort = p.serverPort;
  s.clientType = 1;
  s.name = p.name;
  s.owner = "";
  s.sessionType = p.sessionType;
  s.passwordCallback = [](SessRecord&, char* buffer) { return ConvPassword(buffer); };
  s.commMethod = p.commMethod;
  s.repositoryPath = p.repositoryPath;
  s.platform = p.platform;
  s.signOnOption = 1;
  s.anyWildcard = '*';
  s.oneWildcard = '?';
}

void SessRecordLink::SetSessionType(std::uint8_t type) { rec_->sessionType = type; }

int SessRecordLink::Init() { return sessInit(*rec_); }
int SessRecordLink::Open() { return sessOpen(*rec_); }
int SessRecordLink::Close() { return sessClose(*rec_); }
int SessRecordLink::Terminate() { return sessTerminate(*rec_); }
bool SessRecordLink::IsUninit() const { return rec_->state == sUninit; }

int SessRecordLink::AdmCmd(std::string_view text, std::uint8_t last, std::uint8_t option,
                           bool sensitive) {
  return cuAdmCmd(*rec_, text, last, option, sensitive);
}

int SessRecordLink::GetAdmCmdResp(const std::uint8_t** body, std::size_t* length) {
  return cuGetAdmCmdResp(*rec_, *body, *length);
}

int SessRecordLink::UpdVerifier(std::string& oldPassword, std::string& newPassword) {
  return cuUpdVerifier(*rec_, oldPassword, newPassword);
}

int SessRecordLink::CodePage() const {
  return rec_->serverCodePage == kCodePageEbcdic ? kCodePageEbcdic : kCodePageAscii;
}

SessRecordLink& AppSessionLink() {
  // Never destroyed: the program signs off before it ends, and a session
  // closed during static destruction could reach modules already gone.
  static SessRecordLink* link = new SessRecordLink;
  return *link;
}

}  // namespace vrt
