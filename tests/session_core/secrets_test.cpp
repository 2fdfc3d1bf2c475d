// The gate that finds secrets in arguments, options lines and values, and
// the registry of known secrets that the outputs consult.
#include "session/secrets.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "tests/secretforms.h"

namespace {

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

class SecretsTest : public ::testing::Test {
 protected:
  void SetUp() override { secForgetAll(); }
  void TearDown() override { secForgetAll(); }
};

constexpr SecText kArg = SecText::Argument;
constexpr SecText kLine = SecText::Line;
constexpr SecText kValue = SecText::Value;

struct Case {
  std::string text;
  std::string shown;
  bool next = false;             // the next argument (or line) is a secret
  std::vector<std::string> found = {};
  SecText kind = kArg;
};

void expectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const SecScan scan = secScan(c.text, c.kind);
    EXPECT_EQ(scan.shown, c.shown) << c.text;
    EXPECT_EQ(scan.next.secret, c.next) << c.text;
    if (!c.found.empty()) {
      EXPECT_EQ(scan.secrets, c.found) << c.text;
    }
    // What the gate shows, it shows again unchanged; as a value too, but
    // for a comment line, which nothing shows.
    EXPECT_EQ(secShown(scan.shown, c.kind), scan.shown) << c.text;
    const bool comment = c.kind == kLine && c.text.find_first_not_of(" \t") != std::string::npos &&
                         c.text[c.text.find_first_not_of(" \t")] == '*';
    if (!comment) {
      EXPECT_EQ(secShown(scan.shown, kValue), scan.shown) << c.text;
    }
  }
}

// The one table of the gate: whole arguments, options lines and values.
// An argument's or line's first run of letters is its keyword when the
// option table accepts it for a secret option (PASSWORD from PAS on, DESKEY
// and DESIV whole) or it is another name of a secret (PASSWD, PWD, PW,
// ADMINPW, NEWPW, a run holding PASSWORD, PASSWD, PWD, DESKEY or DESIV);
// runs further on count the same way inside the value. A whole keyword
// counts whatever follows it, a shortened one only with a separator after
// it; what follows the keyword is hidden.
TEST_F(SecretsTest, ArgumentsOptionsLinesAndValues) {
  expectCases({
      // Options that hold no secret, shown as given.
      {"/TCPPORT=1600", "/TCPPORT=1600"},
      {"-tcpserveraddress=host.one", "-tcpserveraddress=host.one"},
      {"TCPPORT=1600", "TCPPORT=1600"},
      {"NOSUCHOPTION=value", "NOSUCHOPTION=value"},
      {"/QUIET", "/QUIET"},
      {"/X=", "/X="},
      {"", ""},
      {"/\x1b[31mX=a\tb", "/\x1b[31mX=a\tb"},
      {"/TCPPORT:1600", "/TCPPORT:1600"},
      {"\xE2\x80\x93TCPPORT:1600", "\xE2\x80\x93TCPPORT:1600"},
      {"/1600", "/1600"},
      {"/\xE2\x80\x93", "/\xE2\x80\x93"},
      {"/PX=value", "/PX=value"},
      {"/DX=value", "/DX=value"},
      {"/\xC3\xA9" "DX=value", "/\xC3\xA9" "DX=value"},
      {"/DATEFORMAT=2", "/DATEFORMAT=2"},
      {"/DOMAIN=c:", "/DOMAIN=c:"},
      {"TCPSERVERADDRESS   host.one", "TCPSERVERADDRESS   host.one", false, {}, kLine},
      // The secret options as the table accepts them.
      {"/PASSWORD=topsecret", "/PASSWORD=****", false, {"topsecret"}},
      {"-pas=topsecret", "-pas=****"},
      {"/Passw:topsecret", "/Passw:****"},
      {"/PASSWOR topsecret", "/PASSWOR ****"},
      {"PASSWORD=topsecret", "PASSWORD=****"},
      {"//password=topsecret", "//password=****"},
      {"PASSWORD topsecret", "PASSWORD ****", false, {"topsecret"}, kLine},
      {"  PASSWORD \t topsecret  ", "  PASSWORD \t ****", false, {"topsecret"}, kLine},
      {"PAS topsecret", "PAS ****", false, {"topsecret"}, kLine},
      {"/DESKEY=0123456789abcdef", "/DESKEY=****"},
      {"/desiv=zz", "/desiv=****"},
      {"/PASSWORD=a=b\x1b", "/PASSWORD=****"},
      {"/=hunter3y", "/=****", false, {"hunter3y"}},
      {"/:hunter4z", "/:****"},
      // A beginning the table does not accept is no keyword.
      {"/PA=hunter3y", "/PA=hunter3y"},
      {"/p=hunter3y", "/p=hunter3y"},
      {"-D=hunter3y", "-D=hunter3y"},
      {"/de=hunter3y", "/de=hunter3y"},
      {"/DES=hunter3y", "/DES=hunter3y"},
      {"/DESK=hunter3y", "/DESK=hunter3y"},
      {"/DESI=hunter3y", "/DESI=hunter3y"},
      {"/denver.example.com", "/denver.example.com"},
      {"/passau.lan", "/passau.lan"},
      {"/pass.lan", "/pass.lan"},
      {"/DEFAULT", "/DEFAULT"},
      {"DEPOT", "DEPOT", false, {}, kLine},
      {"/PASWORD=topsecret", "/PASWORD=topsecret"},
      {"/PAClsecr37", "/PAClsecr37"},
      {"/pwnage.example.org", "/pwnage.example.org"},
      // At the beginning, whatever joins a whole keyword to its value, or
      // none.
      {"/PASSWORD:hunter4z", "/PASSWORD:****"},
      {"/DESKEY:x", "/DESKEY:****"},
      {"/PASSWORD hunter6w", "/PASSWORD ****"},
      {"/password;hunter6w", "/password;****", false, {"hunter6w"}},
      {"DESIV;hunter5p", "DESIV;****", false, {}, kLine},
      {"/PASSWORD2=Hunter7x", "/PASSWORD****", false, {"2=Hunter7x", "Hunter7x"}},
      {"/PASSWORDhunter4z", "/PASSWORD****", false, {"hunter4z"}},
      {"/desivhunter4z", "/desiv****"},
      {"/PAS;hunter4z", "/PAS;hunter4z"},
      // PASSWORD run into its value is not PASSWORDACCESS shortened.
      {"/PASSWORDa1b2c3", "/PASSWORD****", false, {"a1b2c3"}},
      {"PASSWORDac/dc99", "PASSWORD****", false, {"ac/dc99"}, kLine},
      {"/PASSWORDDIRx=y", "/PASSWORD****"},
      // The other names of a password.
      {"/PW=x", "/PW=****"},
      {"/pwd:x", "/pwd:****"},
      {"/PASSWD=x", "/PASSWD=****"},
      {"/ADMINPW=x", "/ADMINPW=****", false, {"x"}},
      {"/NEWPW=x", "/NEWPW=****"},
      {"/ADMINPASSWORD=x", "/ADMINPASSWORD=****"},
      {"/NEWPASSWORD:x", "/NEWPASSWORD:****"},
      {"/XPASSWORD=x", "/XPASSWORD=****"},
      {"/NEWPASSWD x", "/NEWPASSWD ****"},
      {"/MYPWDhunter", "/MYPWD****"},
      {"/ADMINPASSWORDhunter", "/ADMINPASSWORD****"},
      {"/PAPASSWORD=x", "/PAPASSWORD=****"},
      {"/PWsecret", "/PWsecret"},
      {"/PWNEW=x", "/PWNEW=x"},
      {"/MYPW=x", "/MYPW=x"},
      // Whatever stands before the first letters: a dash a word processor
      // made of "-", a no-break space, an accented letter, a digit.
      {"\xE2\x80\x93PASSWORD:secret", "\xE2\x80\x93PASSWORD:****"},
      {"\xE2\x80\x94PASSWORD=v", "\xE2\x80\x94PASSWORD=****"},
      {"\x96password:v", "\x96password:****"},
      {"/\xC2\xA0PASSWORD:v", "/\xC2\xA0PASSWORD:****"},
      {"/\xE9PAS=v", "/\xE9PAS=****"},
      {"/\xE9PA=v", "/\xE9PA=v"},
      {"-\xE2\x80\x93" "desivhunter", "-\xE2\x80\x93" "desiv****"},
      {"/1PASSWORD v", "/1PASSWORD ****"},
      // Options of ours that hold no secret count as themselves when their
      // name stands alone; their values are looked at like the rest.
      {"/PARTNERLUNAME=lu1", "/PARTNERLUNAME=lu1"},
      {"/PAR=lu1", "/PAR=lu1"},
      {"/PASSWORDACCESS=generate", "/PASSWORDACCESS=generate"},
      {"/PASSWORDACCESS:generate", "/PASSWORDACCESS:generate"},
      {"PASSWORDACCESS P", "PASSWORDACCESS P", false, {}, kLine},
      {"/PASSWORDDIR=/home/me", "/PASSWORDDIR=/home/me"},
      {"/PASSWORDDIR=/etc/vorn/conf.d", "/PASSWORDDIR=/etc/vorn/conf.d"},
      {"\xE2\x80\x93partnerluname", "\xE2\x80\x93partnerluname"},
      {"/PASSWORDDIR=/home/me/PASSWORD=hunter", "/PASSWORDDIR=/home/me/PASSWORD=****"},
      {"/PARTNERLUNAME=pax", "/PARTNERLUNAME=pax"},
      {"DOMAIN c: d:", "DOMAIN c: d:", false, {}, kLine},
      // A secret behind another option, or in its value: a whole keyword
      // whatever follows it (a digit, "_", a mark, a no-break space, a
      // letter beyond ASCII), a shortened one with a separator.
      {"/TCPPORT=1500/PASSWORD=hunter", "/TCPPORT=1500/PASSWORD=****"},
      {"/DATEFORMAT=3,PASSWORD=hunter", "/DATEFORMAT=3,PASSWORD=****"},
      {"/TCPPORT=1500/DESKEY=hunter", "/TCPPORT=1500/DESKEY=****"},
      {"/TCPPORT=1500PASSWORDhunter", "/TCPPORT=1500PASSWORD****"},
      {"/NOSUCH=x/desivhunter", "/NOSUCH=x/desiv****"},
      {"/TCPPORT=1500/NEWPWD=x", "/TCPPORT=1500/NEWPWD=****"},
      {"/TCPPORT=1500,PASSWORD2=Hunter7x", "/TCPPORT=1500,PASSWORD****", false, {"2=Hunter7x", "Hunter7x"}},
      {"/TCPPORT=1500,PASSWORD_NEW=Hunter7x", "/TCPPORT=1500,PASSWORD_****", false, {"NEW=Hunter7x", "Hunter7x"}},
      {"/TCPPORT=1500,PASSWORD;Hunter7x", "/TCPPORT=1500,PASSWORD;****", false, {"Hunter7x"}},
      {"/TCPPORT=1500,PASSWORD(Hunter7x", "/TCPPORT=1500,PASSWORD(****"},
      {"/TCPPORT=1500,PASSWORD/Hunter7x", "/TCPPORT=1500,PASSWORD/****"},
      {"/TCPPORT=1500,PASSWORD.Hunter7x", "/TCPPORT=1500,PASSWORD.****"},
      {"/TCPPORT=1500,PASSWORD\xC2\xA0Hunter7x", "/TCPPORT=1500,PASSWORD****"},
      {"/TCPPORT=1500,PASSWORD\xA0Hunter7x", "/TCPPORT=1500,PASSWORD****"},
      {"/TCPPORT=1500,PW.Hunter7x", "/TCPPORT=1500,PW.****"},
      {"/TCPSERVERADDRESS=127.0.0.1;PASSWORD2=Hunter7x", "/TCPSERVERADDRESS=127.0.0.1;PASSWORD****"},
      {"/TRACEFLAGS=ALL,PASSWORD\xC3\x84pfel99", "/TRACEFLAGS=ALL,PASSWORD****"},
      {"/TRACEFLAGS=ALL,PASSWORD\xC4pfel99", "/TRACEFLAGS=ALL,PASSWORD****"},
      {"/TRACEFLAGS=ALL,PASSWORDapfel99", "/TRACEFLAGS=ALL,PASSWORD****", false, {"apfel99"}},
      {"/TRACEFLAGS=ALL,PASSWORD=secret", "/TRACEFLAGS=ALL,PASSWORD=****", false, {"secret"}},
      {"TRACEFLAGS ALL,PASSWORD=secret", "TRACEFLAGS ALL,PASSWORD=****", false, {"secret"}, kLine},
      {"/TCPSERVERADDRESS=127.0.0.1;PASSWORD=x", "/TCPSERVERADDRESS=127.0.0.1;PASSWORD=****", false, {"x"}},
      {"/TRACEFILE=/nonexistent/PASSWORD=x", "/TRACEFILE=/nonexistent/PASSWORD=****"},
      {"/PARTNERLUNAME=\"lu1/PASSWORD=hunter9o", "/PARTNERLUNAME=\"lu1/PASSWORD=****"},
      {"-nodename=me,pass:hunter", "-nodename=me,pass:****"},
      {"/TCPPORT=1500 pas hunter", "/TCPPORT=1500 pas ****"},
      {"/TRACEFILE=/etc/passwd/x", "/TRACEFILE=/etc/passwd/****"},
      {"/TRACEFILE=/etc/pwd.d/x", "/TRACEFILE=/etc/pwd.****"},
      // Inside a value a shortened keyword without a separator after it,
      // and a beginning the table does not accept, are none.
      {"/SERVERNAME=denver", "/SERVERNAME=denver"},
      {"/DATEFROMAT=3", "/DATEFROMAT=3"},
      {"/etc/conf.d/net", "/etc/conf.d/net"},
      {"/etc/PackageKit/Pa/d/p/de/x", "/etc/PackageKit/Pa/d/p/de/x"},
      {"/TRACEFILE=/home/pa/trace.out", "/TRACEFILE=/home/pa/trace.out"},
      {"/TRACEFILE=/home/pass/trace.out", "/TRACEFILE=/home/pass/trace.out"},
      {"/NODENAME=me,PWNEW=x", "/NODENAME=me,PWNEW=x"},
      {"-nodename=me,pa:hunter", "-nodename=me,pa:hunter"},
      {"/TCPPORT=1500 p hunter", "/TCPPORT=1500 p hunter"},
      {"/TCPSERVERADDRESS=vorn.example.de", "/TCPSERVERADDRESS=vorn.example.de"},
      {"TCPSERVERADDRESS vorn.example.de", "TCPSERVERADDRESS vorn.example.de", false, {}, kLine},
      {"/SERVERNAME=pa", "/SERVERNAME=pa"},
      {"/SERVERNAME=pass", "/SERVERNAME=pass"},
      {"/SERVERNAME=de", "/SERVERNAME=de"},
      {"/TCPPORTX=1500", "/TCPPORTX=1500"},
      {"/PRINTFILE=/home/j\xC3\xBCrgen/Mein Zustand/\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82-\xD0\x96.txt",
       "/PRINTFILE=/home/j\xC3\xBCrgen/Mein Zustand/\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82-\xD0\x96.txt"},
      {"/PRINTFILE=/tmp/Preis-\xE2\x82\xAC-Gr\xC3\xB6\xC3\x9F" "e.txt",
       "/PRINTFILE=/tmp/Preis-\xE2\x82\xAC-Gr\xC3\xB6\xC3\x9F" "e.txt"},
      // A mark before the first letters is no keyword.
      {"./vrt.opt", "./vrt.opt"},
      {".bashrc", ".bashrc"},
      {"~/x", "~/x"},
      {"#1", "#1"},
      {"/", "/"},
      {"/=", "/="},
      // A keyword with nothing after it, or with an empty quote or one it
      // does not close: the next argument is the secret.
      {"/PASSWORD", "/PASSWORD", true},
      {"-pas", "-pas", true},
      {"/DESKEY=", "/DESKEY=", true},
      {"/desiv:", "/desiv:", true},
      {"PASSWORD", "PASSWORD", true, {}, kLine},
      {"PASSWORD   ", "PASSWORD   ", true, {}, kLine},
      {"PASSW", "PASSW", true, {}, kLine},
      {"/\xE2\x80\x93PASSWORD", "/\xE2\x80\x93PASSWORD", true},
      {"/\xC3\xA9pas:", "/\xC3\xA9pas:", true},
      {"/TCPPORT=1500/PASSWORD", "/TCPPORT=1500/PASSWORD", true},
      {"-nodename=me,PASSWORD=", "-nodename=me,PASSWORD=", true},
      {"/NODENAME=me,PASSWORD", "/NODENAME=me,PASSWORD", true},
      {"/NODENAME=me,pass:", "/NODENAME=me,pass:", true},
      {"/ADMINPASSWORD", "/ADMINPASSWORD", true},
      {"/pwd:", "/pwd:", true},
      {"/PW", "/PW", true},
      {"/PASSWORD=\"", "/PASSWORD=\"", true},
      {"/PASSWORD\"", "/PASSWORD\"", true},
      {"/PASSWORD='", "/PASSWORD='", true},
      {"/PASSWORD=\"\"", "/PASSWORD=\"\"", true},
      {"PASSWORD ''", "PASSWORD ''", true, {}, kLine},
      {"/PAS:'", "/PAS:'", true},
      {"/PASSWORD=\"two", "/PASSWORD=****", true, {"two"}},
      {"/PASSWORD\"two", "/PASSWORD****", true},
      {"/PASSWORD=\"two'", "/PASSWORD=****", true},
      {"/PASSWORD=\"two words\"", "/PASSWORD=****", false, {"two words"}},
      {"/PASSWORD=\"two\"", "/PASSWORD=****", false},
      // An options line's keyword whose value is a comment: the value
      // may be on the next line.
      {"PASSWORD   * set below", "PASSWORD   ****", true, {}, kLine},
      {"PASSWORD *", "PASSWORD ****", true, {}, kLine},
      {"/PASSWORD=*x", "/PASSWORD=****", false},
      // Nothing after a beginning the table does not accept, a shortened
      // keyword inside a value, or an option that holds no secret.
      {"-pa", "-pa", false},
      {"/PASWORD", "/PASWORD", false},
      {"/TCPPORT=\"", "/TCPPORT=\"", false},
      {"/PASSWORDACCESS", "/PASSWORDACCESS", false},
      {"/PASSWORDACCESS:", "/PASSWORDACCESS:", false},
      {"/TCPPORT", "/TCPPORT", false},
      {"/PASSWORDDIR=", "/PASSWORDDIR=", false},
      {"/PARTNERLUNAME", "/PARTNERLUNAME", false},
      {"/PAR", "/PAR", false},
      {"/PA:'", "/PA:'", false},
      {"hunter6w", "hunter6w", false},
      // Comment and blank lines: neither a keyword nor a secret.
      {"* the administrator's password", "* the administrator's password", false, {}, kLine},
      {"   *PASSWORD=hunter", "   *PASSWORD=hunter", false, {}, kLine},
      {"", "", false, {}, kLine},
      // A value, or a part of one: no beginning, but for a name with its
      // value run into it.
      {"ALL,PASSWORD=SECRET", "ALL,PASSWORD=****", false, {"SECRET"}, kValue},
      {"PASSWORD=SECRET", "PASSWORD=****", false, {}, kValue},
      {"PASSWORDSECRET", "PASSWORD****", false, {}, kValue},
      {"127.0.0.1;PASSWORD=X", "127.0.0.1;PASSWORD=****", false, {}, kValue},
      {"/nonexistent/PASSWORD=x", "/nonexistent/PASSWORD=****", false, {}, kValue},
      {"/tmp/trace pw:x", "/tmp/trace pw:****", false, {}, kValue},
      {"PAX.EXAMPLE.COM", "PAX.EXAMPLE.COM", false, {}, kValue},
      {"PWSECRET", "PWSECRET", false, {}, kValue},
      {"DENVER", "DENVER", false, {}, kValue},
      {"PASS", "PASS", false, {}, kValue},
      {"/etc/Pa/conf.d/x", "/etc/Pa/conf.d/x", false, {}, kValue},
      {"ALL", "ALL", false, {}, kValue},
      {"", "", false, {}, kValue},
      {"/home/me/vrt.opt", "/home/me/vrt.opt", false, {}, kValue},
  });
}

// The argument after a keyword without its value is a secret whole; one a
// quote opened goes on until an argument closes it.
TEST_F(SecretsTest, TheNextArgumentCarriesTheSecret) {
  SecScan s = secScan("hunter9r", SecText::Argument, SecCarry{true, '\0'});
  EXPECT_EQ(s.shown, "****");
  EXPECT_EQ(s.secrets, std::vector<std::string>{"hunter9r"});
  EXPECT_FALSE(s.next.secret);

  s = secScan("\"two", SecText::Argument, SecCarry{true, '\0'});
  EXPECT_EQ(s.shown, "****");
  EXPECT_TRUE(s.next.secret);
  EXPECT_EQ(s.next.quote, '"');

  s = secScan("middle", SecText::Argument, SecCarry{true, '"'});
  EXPECT_EQ(s.shown, "****");
  EXPECT_TRUE(s.next.secret);
  s = secScan("words\"", SecText::Argument, SecCarry{true, '"'});
  EXPECT_EQ(s.shown, "****");
  EXPECT_FALSE(s.next.secret);
  EXPECT_EQ(s.secrets, (std::vector<std::string>{"words\"", "words"}));

  // A blank line between a keyword and its value leaves the secret for
  // the next one.
  s = secScan("   ", SecText::Argument, SecCarry{true, '\0'});
  EXPECT_EQ(s.shown, "   ");
  EXPECT_TRUE(s.next.secret);
}

// The lines of an options file and the arguments of a command line in
// their order: a keyword without its value leaves the secret to the next
// line that is neither blank nor a comment, or to the next argument; what
// only looks like a keyword's beginning leaves nothing.
TEST_F(SecretsTest, TheReaderCarriesTheSecretPastCommentsAndNothingElse) {
  struct Sequence {
    SecText kind;
    std::vector<std::string> texts;
    std::vector<std::string> shown;
  } const sequences[] = {
      {kLine, {"PASSWORD", "* set below", "", "   ", "HUNTER7C", "TCPPORT 1500"},
       {"PASSWORD", "* set below", "", "   ", "****", "TCPPORT 1500"}},
      {kLine, {"PASSWORD   * set below", "* still below", "HUNTER7C"}, {"PASSWORD   ****", "* still below", "****"}},
      {kLine, {"* the administrator's password", "HUNTER7C"}, {"* the administrator's password", "HUNTER7C"}},
      {kLine, {"TCPSERVERADDRESS vorn.example.de", "TCPPORTX 1500"},
       {"TCPSERVERADDRESS vorn.example.de", "TCPPORTX 1500"}},
      {kLine, {"PASSWORDACCESS P", "TCPPORTX 1500"}, {"PASSWORDACCESS P", "TCPPORTX 1500"}},
      {kLine, {"DOMAIN c: d:", "TCPPORTX 1500"}, {"DOMAIN c: d:", "TCPPORTX 1500"}},
      {kArg, {"/TCPSERVERADDRESS=vorn.example.de", "/TCPPORTX=1500"},
       {"/TCPSERVERADDRESS=vorn.example.de", "/TCPPORTX=1500"}},
      {kArg, {"/PASSWORDDIR=/etc/vorn/conf.d", "/TCPPORTX=1500"}, {"/PASSWORDDIR=/etc/vorn/conf.d", "/TCPPORTX=1500"}},
      // An argument that begins "*" is no comment.
      {kArg, {"/PASSWORD", "*hunter7c", "/TCPPORT=1500"}, {"/PASSWORD", "****", "/TCPPORT=1500"}},
  };
  for (const Sequence& s : sequences) {
    SecReader reader(s.kind);
    std::vector<std::string> shown;
    for (const std::string& text : s.texts) shown.push_back(reader.Read(text));
    EXPECT_EQ(shown, s.shown) << s.texts.front();
  }
}

// The reader goes through the arguments in order and makes the secrets it
// finds known to the outputs.
TEST_F(SecretsTest, TheReaderMakesTheSecretsKnown) {
  SecReader reader;
  EXPECT_EQ(reader.Read("/TCPPORT=1500"), "/TCPPORT=1500");
  EXPECT_EQ(reader.Read("/PASSWORD=\"\""), "/PASSWORD=\"\"");
  EXPECT_TRUE(reader.NextIsSecret());
  EXPECT_EQ(reader.Read("Sesame42"), "****");
  EXPECT_FALSE(reader.NextIsSecret());
  EXPECT_EQ(reader.Read("/TRACEFLAGS=ALL,PASSWORD=secret7"), "/TRACEFLAGS=ALL,PASSWORD=****");
  EXPECT_EQ(reader.Read("/DESKEY=abc"), "/DESKEY=****");
  EXPECT_EQ(secMasked("KWS4901E ALL,PASSWORD=SECRET7 is not valid; SESAME42, sesame42."),
            "KWS4901E ALL,PASSWORD=**** is not valid; ****, ****.");
  // Three characters are too few to be hidden wherever they stand.
  EXPECT_EQ(secMasked("abc"), "abc");
}

TEST_F(SecretsTest, KnownSecretsAreHiddenWhereverTheyStand) {
  EXPECT_FALSE(secAnyKnown());
  EXPECT_EQ(secMasked("nothing known yet: hunter2"), "nothing known yet: hunter2");
  secRemember("hunter2");
  secRemember("abc");      // too short to be kept
  secRemember("");
  secRemember("Hunter2");  // the same in another case
  secRemember("-x99");     // may follow the first
  secRemember("admin");
  EXPECT_TRUE(secAnyKnown());
  struct {
    const char* text;
    const char* masked;
  } const cases[] = {
      {"hunter2", "****"},
      {"HUNTER2 and hunter2.", "**** and ****."},
      {"PASSWORD=hunter2;", "PASSWORD=****;"},
      {"'hunter2-x99'", "'****'"},  // the two side by side: one mark
      {"abc hunt er2", "abc hunt er2"},
      {"", ""},
      {"hun", "hun"},
      {"\xE9hunter2\xFF", "\xE9****\xFF"},
      // A word of its own: no letter or digit touches it.
      {"the administrator ADMIN, 'admin', /admin/", "the administrator ****, '****', /****/"},
      {"xhunter2 hunter23 ahunter2", "xhunter2 hunter23 ahunter2"},
      {"r2-x99 a-x99b -x99", "r2**** a-x99b ****"},
  };
  for (const auto& c : cases) EXPECT_EQ(secMasked(c.text), c.masked) << c.text;
  secForgetAll();
  EXPECT_FALSE(secAnyKnown());
  EXPECT_EQ(secMasked("hunter2"), "hunter2");
}

// The name of the administrator signed on is shown wherever it stands,
// though a password be the same; the password a command carried is
// hidden in the server's answer to it, however short.
TEST_F(SecretsTest, TheNameInClearAndTheCommandsPassword) {
  secRemember("ADMIN");
  secRemember("Sesame42");
  EXPECT_EQ(secMasked("KWR2117E Administrator ADMIN is currently signed on"),
            "KWR2117E Administrator **** is currently signed on");
  secNameInClear("admin");
  EXPECT_EQ(secMasked("KWR2117E Administrator ADMIN is currently signed on"),
            "KWR2117E Administrator ADMIN is currently signed on");
  EXPECT_EQ(secMasked("cuSignOn: name 'ADMIN', Sesame42"), "cuSignOn: name 'ADMIN', ****");
  EXPECT_EQ(secMasked("KWR2020E Invalid parameter - K3y.", "k3y"), "KWR2020E Invalid parameter - ****.");
  EXPECT_EQ(secMasked("KWR2020E Invalid parameter - K3y.", ""), "KWR2020E Invalid parameter - K3y.");
  EXPECT_EQ(secMasked("a b", "a"), "**** b");
  secForgetAll();
  EXPECT_EQ(secMasked("KWR2020E Invalid parameter - K3y.", "K3Y"), "KWR2020E Invalid parameter - ****.");
  EXPECT_EQ(secMasked("ADMIN"), "ADMIN");
}

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string out = secFormatV(fmt, args);
  va_end(args);
  return out;
}

// printf with the texts of its "%s" from outside: a known secret in them
// is hidden before their precision cuts them; the format is the client's
// own and stands whole; every other conversion is printf's.
TEST_F(SecretsTest, FormattingHidesTheKnownSecretsOfTheTextsOnly) {
  secRemember("valid");
  secRemember("ZQXJ7Q4Z9");
  EXPECT_EQ(format("%s is not a valid option", "valid"), "**** is not a valid option");
  EXPECT_EQ(format("[%.8s]", "ZQXJ7Q4Z9"), "[****]");
  EXPECT_EQ(format("[%-6s|%6s|%.*s]", "valid", "ab", 2, "valid"), "[****  |    ab|**]");
  char expected[256];
  std::snprintf(expected, sizeof expected, "%d %5u %-4x|%lX %lld %zu %c %.3f %e %g %% %p %o %+i", -7, 8u, 255u,
                0xABCDEFul, -12345678901ll, static_cast<std::size_t>(42), 'q', 3.14159, 2.5e10, 0.0001,
                static_cast<void*>(expected), 8u, 5);
  EXPECT_EQ(format("%d %5u %-4x|%lX %lld %zu %c %.3f %e %g %% %p %o %+i", -7, 8u, 255u, 0xABCDEFul, -12345678901ll,
                   static_cast<std::size_t>(42), 'q', 3.14159, 2.5e10, 0.0001, static_cast<void*>(expected), 8u, 5),
            expected);
  EXPECT_EQ(format("%*d|%-*d|%hhd|%hd", 5, 42, 4, 7, 300, 70000), "   42|7   |44|4464");
}

// Argument lists and options files made of the forms the rules cover and
// of harmless texts, drawn with a fixed seed: no marker is in what the gate
// shows, every marker is known once read (the outputs hide it in any text
// from outside), and every harmless text is shown whole.
TEST_F(SecretsTest, RandomListsOfCoveredFormsShowNoMarkerAndHarmlessTextWhole) {
  std::mt19937 random(20261219);
  for (int n = 0; n < 4000; ++n) {
    secForgetAll();
    const bool lines = n % 2 == 1;
    const vrt::secretforms::List list = vrt::secretforms::RandomList(lines, random);
    std::string context;
    for (const std::string& text : list.texts) context += text + "\n";
    SecReader reader(lines ? kLine : kArg);
    for (std::size_t i = 0; i < list.texts.size(); ++i) {
      const std::string shown = reader.Read(list.texts[i]);
      if (list.harmless[i]) {
        EXPECT_EQ(shown, list.texts[i]) << context;
      }
      for (const std::string& marker : list.markers) {
        EXPECT_EQ(lower(shown).find(lower(marker)), std::string::npos) << context << "shown: " << shown;
      }
    }
    EXPECT_FALSE(reader.NextIsSecret()) << context;
    for (const std::string& marker : list.markers) {
      EXPECT_EQ(secMasked("quoted '" + marker + "' and " + upper(marker)), "quoted '****' and ****") << context;
    }
  }
}

}  // namespace
