// The gate that finds secrets in arguments, options lines and values, and
// the registry of known secrets that the outputs consult.
#include "session/secrets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SecretsTest : public ::testing::Test {
 protected:
  void SetUp() override { secForgetAll(); }
  void TearDown() override { secForgetAll(); }
};

struct Case {
  std::string text;
  std::string shown;
  bool next = false;             // the next argument (or line) is a secret
  std::vector<std::string> found = {};
};

void expectCases(SecText kind, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const SecScan scan = secScan(c.text, kind);
    EXPECT_EQ(scan.shown, c.shown) << c.text;
    EXPECT_EQ(scan.next.secret, c.next) << c.text;
    if (!c.found.empty()) {
      EXPECT_EQ(scan.secrets, c.found) << c.text;
    }
    // What the gate shows, it shows again unchanged.
    EXPECT_EQ(secShown(scan.shown, SecText::Value), scan.shown) << c.text;
  }
}

// A whole argument or options line: its first run of letters is its
// keyword, whatever stands before it; what follows a secret's keyword is
// hidden whatever joins it; runs further on count when a separator or the
// end follows them, or when they hold a secret's whole name.
TEST_F(SecretsTest, ArgumentsAndOptionsLines) {
  expectCases(SecText::Argument, {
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
      {"TCPSERVERADDRESS   host.one", "TCPSERVERADDRESS   host.one"},
      // The secret options and the beginnings of their names.
      {"/PASSWORD=topsecret", "/PASSWORD=****", false, {"topsecret"}},
      {"-pas=topsecret", "-pas=****"},
      {"PASSWORD=topsecret", "PASSWORD=****"},
      {"//password=topsecret", "//password=****"},
      {"PASSWORD topsecret", "PASSWORD ****", false, {"topsecret"}},
      {"  PASSWORD \t topsecret  ", "  PASSWORD \t ****", false, {"topsecret"}},
      {"/DESKEY=0123456789abcdef", "/DESKEY=****"},
      {"/desiv=zz", "/desiv=****"},
      {"/PASSWORD=a=b\x1b", "/PASSWORD=****"},
      {"/PA=hunter3y", "/PA=****"},
      {"/p=hunter3y", "/p=****"},
      {"-D=hunter3y", "-D=****"},
      {"/de=hunter3y", "/de=****"},
      {"/DESK=hunter3y", "/DESK=****"},
      {"/DESI=hunter3y", "/DESI=****"},
      {"/=hunter3y", "/=****", false, {"hunter3y"}},
      {"/:hunter4z", "/:****"},
      // At the beginning, whatever joins the keyword to its value, or none.
      {"/PASSWORD:hunter4z", "/PASSWORD:****"},
      {"/PA:x", "/PA:****"},
      {"/DESKEY:x", "/DESKEY:****"},
      {"/PASSWORD hunter6w", "/PASSWORD ****"},
      {"/password;hunter6w", "/password;****", false, {"hunter6w"}},
      {"DESIV;hunter5p", "DESIV;****"},
      {"/PASSWORDhunter4z", "/PASSWORD****", false, {"hunter4z"}},
      {"/desivhunter4z", "/desiv****"},
      {"/D:hunter4z", "/D:****"},
      {"/PA55word", "/PA****"},
      // PASSWORD run into its value is not PASSWORDACCESS shortened.
      {"/PASSWORDa1b2c3", "/PASSWORD****", false, {"a1b2c3"}},
      {"PASSWORDac/dc99", "PASSWORD****", false, {"ac/dc99"}},
      {"/PASSWORDDIRx=y", "/PASSWORD****"},
      // The short names of a password, at the beginning.
      {"/PWsecret", "/PW****", false, {"secret"}},
      {"/PWNEW=x", "/PW****"},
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
      {"/PAPASSWORD=x", "/PA****"},  // the earlier cut
      // A keyword mistyped or shortened, its value run into it: what it
      // shares with the keyword is shown.
      {"/PASWORD=topsecret", "/PAS****", false, {"WORD=topsecret", "topsecret"}},
      {"/PAClsecr37", "/PA****"},
      {"/PASClsecr47", "/PAS****"},
      {"/desTINY:x", "/des****"},
      {"/DESKX", "/DESK****", true},
      {"/PAX:value", "/PA****"},
      {"/PASClsecr", "/PAS****", true},
      // Whatever stands before the first letters: a dash a word processor
      // made of "-", a no-break space, an accented letter, a digit.
      {"\xE2\x80\x93PASSWORD:secret", "\xE2\x80\x93PASSWORD:****"},
      {"\xE2\x80\x94PASSWORD=v", "\xE2\x80\x94PASSWORD=****"},
      {"\x96password:v", "\x96password:****"},
      {"/\xC2\xA0PASSWORD:v", "/\xC2\xA0PASSWORD:****"},
      {"/\xE9PA=v", "/\xE9PA=****"},
      {"-\xE2\x80\x93" "desivhunter", "-\xE2\x80\x93" "desiv****"},
      {"/1PASSWORD v", "/1PASSWORD ****"},
      {"\xE2\x80\x93PASClsecr47", "\xE2\x80\x93PAS****"},
      // Options of ours that hold no secret count as themselves when their
      // name stands alone; their values are looked at like the rest.
      {"/PARTNERLUNAME=lu1", "/PARTNERLUNAME=lu1"},
      {"/PAR=lu1", "/PAR=lu1"},
      {"/PASSWORDACCESS=generate", "/PASSWORDACCESS=generate"},
      {"/PASSWORDACCESS:generate", "/PASSWORDACCESS:generate"},
      {"/PASSWORDDIR=/home/me", "/PASSWORDDIR=/home/me"},
      {"\xE2\x80\x93partnerluname", "\xE2\x80\x93partnerluname"},
      {"/PASSWORDDIR=/home/me/PASSWORD=hunter", "/PASSWORDDIR=/home/me/PASSWORD=****"},
      {"/PARTNERLUNAME=pax", "/PARTNERLUNAME=pax"},
      // A secret behind another option, or in its value.
      {"/TCPPORT=1500/PASSWORD=hunter", "/TCPPORT=1500/PASSWORD=****"},
      {"/DATEFORMAT=3,PASSWORD=hunter", "/DATEFORMAT=3,PASSWORD=****"},
      {"/TCPPORT=1500/DESKEY=hunter", "/TCPPORT=1500/DESKEY=****"},
      {"-nodename=me,pa:hunter", "-nodename=me,pa:****"},
      {"/TCPPORT=1500PASSWORDhunter", "/TCPPORT=1500PASSWORD****"},
      {"/NOSUCH=x/desivhunter", "/NOSUCH=x/desiv****"},
      {"/TCPPORT=1500 p hunter", "/TCPPORT=1500 p ****"},
      {"/TCPPORT=1500/NEWPWD=x", "/TCPPORT=1500/NEWPWD=****"},
      {"/TRACEFLAGS=ALL,PASSWORD=secret", "/TRACEFLAGS=ALL,PASSWORD=****", false, {"secret"}},
      {"TRACEFLAGS ALL,PASSWORD=secret", "TRACEFLAGS ALL,PASSWORD=****", false, {"secret"}},
      {"/TCPSERVERADDRESS=127.0.0.1;PASSWORD=x", "/TCPSERVERADDRESS=127.0.0.1;PASSWORD=****", false, {"x"}},
      {"/TRACEFILE=/nonexistent/PASSWORD=x", "/TRACEFILE=/nonexistent/PASSWORD=****"},
      {"/PARTNERLUNAME=\"lu1/PASSWORD=hunter9o", "/PARTNERLUNAME=\"lu1/PASSWORD=****"},
      // Inside a value, a keyword's beginning and a name that ends a run
      // count only with a separator or the end after them.
      {"/SERVERNAME=denver", "/SERVERNAME=denver"},
      {"/DATEFROMAT=3", "/DATEFROMAT=3"},
      {"/etc/conf.d/net", "/etc/conf.d/net"},
      {"/etc/PackageKit/Pa/d/p/de/x", "/etc/PackageKit/Pa/d/p/de/x"},
      {"/TRACEFILE=/home/pa/trace.out", "/TRACEFILE=/home/pa/trace.out"},
      {"/TRACEFILE=/etc/passwd/x", "/TRACEFILE=/etc/passwd/x"},
      {"/TRACEFILE=/etc/pwd.d/x", "/TRACEFILE=/etc/pwd.d/x"},
      {"/NODENAME=me,PWNEW=x", "/NODENAME=me,PWNEW=x"},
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
      {"-pa", "-pa", true},
      {"/DESKEY=", "/DESKEY=", true},
      {"/desiv:", "/desiv:", true},
      {"PASSWORD", "PASSWORD", true},
      {"PASSWORD   ", "PASSWORD   ", true},
      {"/PASWORD", "/PAS****", true},
      {"/\xE2\x80\x93PASSWORD", "/\xE2\x80\x93PASSWORD", true},
      {"/\xC3\xA9pa:", "/\xC3\xA9pa:", true},
      {"/TCPPORT=1500/PASSWORD", "/TCPPORT=1500/PASSWORD", true},
      {"-nodename=me,PASSWORD=", "-nodename=me,PASSWORD=", true},
      {"/NODENAME=me,PASSWORD", "/NODENAME=me,PASSWORD", true},
      {"/ADMINPASSWORD", "/ADMINPASSWORD", true},
      {"/pwd:", "/pwd:", true},
      {"/PW", "/PW", true},
      {"/PWX", "/PW****"},
      {"/SERVERNAME=pa", "/SERVERNAME=pa", true},
      {"/PASSWORD=\"", "/PASSWORD=\"", true},
      {"/PASSWORD\"", "/PASSWORD\"", true},
      {"/PASSWORD='", "/PASSWORD='", true},
      {"/PASSWORD=\"\"", "/PASSWORD=\"\"", true},
      {"PASSWORD ''", "PASSWORD ''", true},
      {"/PA:'", "/PA:'", true},
      {"/PASSWORD=\"two", "/PASSWORD=****", true, {"two"}},
      {"/PASSWORD\"two", "/PASSWORD****", true},
      {"/PASSWORD=\"two'", "/PASSWORD=****", true},
      {"/PASSWORD=\"two words\"", "/PASSWORD=****", false, {"two words"}},
      {"/PASSWORD=\"two\"", "/PASSWORD=****", false},
      {"/TCPPORT=\"", "/TCPPORT=\"", false},
      {"/PASSWORDACCESS", "/PASSWORDACCESS", false},
      {"/PASSWORDACCESS:", "/PASSWORDACCESS:", false},
      {"/TCPPORT", "/TCPPORT", false},
      {"/PASSWORDDIR=", "/PASSWORDDIR=", false},
      {"/PARTNERLUNAME", "/PARTNERLUNAME", false},
      {"/PAR", "/PAR", false},
      {"hunter6w", "hunter6w", false},
  });
}

// A value, or a part of one: there is no beginning whose keyword may be
// glued to its value, but for a secret's whole name.
TEST_F(SecretsTest, Values) {
  expectCases(SecText::Value, {
      {"ALL,PASSWORD=SECRET", "ALL,PASSWORD=****", false, {"SECRET"}},
      {"PASSWORD=SECRET", "PASSWORD=****"},
      {"PASSWORDSECRET", "PASSWORD****"},
      {"127.0.0.1;PASSWORD=X", "127.0.0.1;PASSWORD=****"},
      {"/nonexistent/PASSWORD=x", "/nonexistent/PASSWORD=****"},
      {"/tmp/trace pw:x", "/tmp/trace pw:****"},
      {"PAX.EXAMPLE.COM", "PAX.EXAMPLE.COM"},
      {"PWSECRET", "PWSECRET"},
      {"DENVER", "DENVER"},
      {"/etc/Pa/conf.d/x", "/etc/Pa/conf.d/x"},
      {"ALL", "ALL"},
      {"", ""},
      {"/home/me/vrt.opt", "/home/me/vrt.opt"},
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

}  // namespace
