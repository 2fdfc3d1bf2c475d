// Random argument lists and options files made of the forms the gate for
// secrets covers (session/secrets.h) and of harmless texts, for the tests
// that no secret reaches what the client shows or writes. Each secret's
// form gives a marker as its value: a text no harmless one holds.
#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace vrt::secretforms {

inline std::string pick(const std::vector<std::string>& from, std::mt19937& random) {
  return from[random() % from.size()];
}

// A marker: "Mk" and six letters or digits.
inline std::string Marker(std::mt19937& random) {
  static const char kChars[] = "abcdefghjkmnqrstuvxyz0123456789";
  std::string m = "Mk";
  for (int i = 0; i < 6; ++i) m += kChars[random() % (sizeof kChars - 1)];
  return m;
}

// What may stand between a whole keyword inside a value and its value.
inline const std::vector<std::string> kJoints = {"=", ":", "2=", "_NEW=", ";", "(", "/", ".", ",", "\xA0", "\xC2\xA0"};
// Keywords as the option table and the other names give them.
inline const std::vector<std::string> kKeywords = {"PASSWORD", "password", "PAS",   "Passw",        "DESKEY", "desiv",
                                                   "PASSWD",   "PWD",      "PW",    "ADMINPW",      "NEWPW",
                                                   "ADMINPASSWORD",        "NewPwd"};

// One or more command-line arguments that give the marker as a secret.
inline std::vector<std::string> ArgumentForm(const std::string& m, std::mt19937& r) {
  switch (r() % 7) {
    case 0:
      return {pick({"/", "-", "\xE2\x80\x93", "/\xC2\xA0"}, r) + pick(kKeywords, r) + pick({"=", ":"}, r) + m};
    case 1:  // a name run into its value
      return {"/" + pick({"PASSWORD", "PASSWD", "PWD", "DESKEY", "DESIV", "ADMINPASSWORD"}, r) + m};
    case 2:  // a whole keyword joined by a mark
      return {"/PASSWORD" + pick({";", "(", ".", "_", "#", "!"}, r) + m};
    case 3:  // the value as the next argument
      return {pick({"/PASSWORD", "-pas", "/DESKEY=", "/pwd:", "/PW", "/ADMINPW="}, r), m};
    case 4:  // a quote opened, closed by the next argument
      return {"/PASSWORD=\"", m + "\""};
    case 5:  // inside another option's value
      return {pick({"/TCPPORT=1500,", "/TRACEFLAGS=ALL,", "/TCPSERVERADDRESS=127.0.0.1;", "/TRACEFILE=/nonexistent/x/"}, r) +
              pick({"PASSWORD", "PASSWD", "PWD", "PW", "DESKEY", "NEWPW"}, r) + pick(kJoints, r) + m};
    default:  // a shortened keyword with a separator inside a value
      return {pick({"/NODENAME=me,", "/TCPPORT=1500 "}, r) + "pass:" + m};
  }
}

// One or more options-file lines that give the marker as a secret.
inline std::vector<std::string> LineForm(const std::string& m, std::mt19937& r) {
  switch (r() % 4) {
    case 0:
      return {pick(kKeywords, r) + pick({" ", "   ", "\t", "=", ":"}, r) + m};
    case 1: {  // the value on a later line, past comments and blank lines
      std::vector<std::string> out = {r() % 2 ? "PASSWORD" : "PASSWORD   * set below"};
      for (unsigned n = r() % 3; n > 0; --n) out.push_back(pick({"* set below", "", "   ", "*", "  * the password"}, r));
      out.push_back(m);
      return out;
    }
    case 2:
      return {pick({"TRACEFLAGS ALL,", "TCPSERVERADDRESS 127.0.0.1;"}, r) + "PASSWORD" + pick(kJoints, r) + m};
    default:
      return {"PASSWORD" + m};
  }
}

// Harmless arguments and lines: every host name and path the gate once
// took for a secret, and keywords' beginnings the option table does not
// accept.
inline const std::vector<std::string> kHarmlessArguments = {
    "/TCPSERVERADDRESS=vorn.example.de", "/denver.example.com", "/passau.lan", "/DEFAULT", "/DEPOT",
    "/TCPPORTX=1500", "/PASSWORDDIR=/etc/vorn/conf.d", "/SERVERNAME=denver", "/SERVERNAME=pass",
    "/SERVERNAME=de", "/PASSWORDACCESS=generate", "/PARTNERLUNAME=pax",
    "/PRINTFILE=/home/j\xC3\xBCrgen/Mein Zustand/\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82-\xD0\x96.txt",
    "/PRINTFILE=/tmp/Preis-\xE2\x82\xAC-Gr\xC3\xB6\xC3\x9F" "e.txt", "/etc/PackageKit/Pa/d/p/de/x",
    "/TRACEFILE=/nonexistent/pa/trace.out", "./vrt.opt", "/DOMAIN=c:", "/PA=hunter3y", "/DESK=x"};
inline const std::vector<std::string> kHarmlessLines = {
    "TCPSERVERADDRESS vorn.example.de", "DEPOT", "DEFAULT", "PASSWORDACCESS P", "DOMAIN c: d:",
    "* the administrator's password", "", "TCPPORTX 1500", "PASSWORDDIR /etc/vorn/conf.d",
    "TCPSERVERADDRESS denver.example.com", "SERVERNAME pass", "NODENAME de"};

// A list: harmless texts and secrets' forms in a random order; the
// markers given as secrets are handed back.
struct List {
  std::vector<std::string> texts;
  std::vector<bool> harmless;  // of each text
  std::vector<std::string> markers;
};
inline List RandomList(bool lines, std::mt19937& random) {
  List out;
  for (unsigned unit = 0, units = 2 + random() % 6; unit < units; ++unit) {
    if (random() % 3 == 0) {
      out.texts.push_back(pick(lines ? kHarmlessLines : kHarmlessArguments, random));
      out.harmless.push_back(true);
      continue;
    }
    out.markers.push_back(Marker(random));
    for (std::string& text : lines ? LineForm(out.markers.back(), random) : ArgumentForm(out.markers.back(), random)) {
      out.texts.push_back(std::move(text));
      out.harmless.push_back(false);
    }
  }
  return out;
}

}  // namespace vrt::secretforms
