#pragma once
// Secrets in the text the client is given, and the secrets known to its
// outputs.
//
// The gate (secScan, secShown) reads a command-line argument, an options
// file line, or a value taken from either or from the environment, and
// finds the secrets in it: it hands the text back with every secret's value
// written "****", the secrets it found, and whether the argument (or line)
// after this one is a secret. It is a pure function of its bytes (ASCII
// letters are looked at, every other byte is passed through as it is), so
// that it may run before or after any change of encoding; the caller
// escapes what it shows.
//
// What counts as a secret's keyword:
//   - PASSWORD, PASSWD, PWD, PW, DESKEY, DESIV and their beginnings (P, PA,
//     DE, DESK...), and any run of letters that holds PASSWORD, PASSWD or PWD
//     or ends in PW (ADMINPASSWORD, NEWPWD, ADMINPW), in any case;
//   - inside a value, such a run counts only when a separator (":", "=", a
//     blank, a tab, a quote) or the end follows it: "/etc/conf.d/x" and
//     "/home/pa/x" hold none, "DATEFORMAT=3,PASSWORD=x" and "me,pa:x" do;
//   - at an argument's (or line's) beginning, its first run of letters,
//     whatever stands before it, counts whatever follows it: glued to its
//     value ("/PWsecret", "/PASSWORDsecret", "/PAClsecr" shortened and run
//     into its value) or joined by any mark ("/PASSWORD;x"); an empty
//     keyword followed by "=" or ":" ("/=x") is one too. Two of its first
//     letters must begin a keyword, unless the run is all a beginning of
//     one ("/p=x", "-D:x");
//   - a run that holds PASSWORD, PASSWD, PWD, DESKEY or DESIV with letters
//     after the name is that name glued to its value, wherever it stands;
//   - an option of ours that holds no secret (PASSWORDDIR, PASSWORDACCESS,
//     PARTNERLUNAME, their short forms) counts as itself, not as a secret's
//     keyword, when its name stands alone: a separator or the end follows
//     it ("/PASSWORDDIR=x", but "/PASSWORDa1b2" and "PASSWORDac/dc99" are
//     PASSWORD run into their values).
// The first keyword found ends the text that is shown: what follows it
// (its value, and everything after it) is "****". A keyword with nothing
// after it, or followed by an empty quote ("") or a quote it does not
// close, makes the next argument (or the options file's next line that is
// not blank) the secret, or the rest of it: that argument is "****" whole.
//
// The registry of known secrets: every secret the gate finds where the
// client reads its arguments and options lines, every value of a secret
// option (PASSWORD, DESKEY, DESIV) and every password typed into a dialog
// is remembered (secRemember) when it has at least kSecMinKnown characters;
// shorter ones would hide harmless text, and the gate still hides them
// where it finds them. The outputs (the message box, the error log, the
// trace's text lines, standard output and error) write every known secret
// as "****" (secMasked) wherever it stands as a word of its own, in any
// case of its ASCII letters: where no letter or digit of ASCII touches it
// (a password ADMIN is hidden in "PASSWORD=ADMIN", "'admin'" and "/admin/",
// not in "administrator"). The trace's byte dumps keep the bytes as they
// were sent.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// What a text given to the gate is.
enum class SecText {
  Argument,  // a whole command-line argument or options-file line
  Value,     // a value, or a part of one: a file name, an address, a word
};

// What one text leaves for the next: the next argument (or line) is a
// secret, or the rest of one that a quote opened (quote is that quote).
struct SecCarry {
  bool secret = false;
  char quote = 0;
};

struct SecScan {
  std::string shown;                 // the text, every secret's value "****"
  std::vector<std::string> secrets;  // the secrets found, as written
  SecCarry next;                     // what the next argument or line is
};

// The gate. carry: what the argument (or line) before this one left; a
// text that is a secret is shown as "****" whole (a blank one as it is).
SecScan secScan(std::string_view text, SecText kind, SecCarry carry = {});

// The text as the gate shows it (secScan's shown).
std::string secShown(std::string_view text, SecText kind = SecText::Value, SecCarry carry = {});

// Reads the arguments of a command line or the lines of an options file in
// their order: each goes through the gate with what the one before left
// (blank ones leave it as it was), and the secrets found become known.
class SecReader {
 public:
  // Whether the text read next is a secret (or the rest of one).
  bool NextIsSecret() const { return carry_.secret; }
  // The text as it may be shown (not escaped).
  std::string Read(std::string_view text);

 private:
  SecCarry carry_;
};

// ---- The known secrets -------------------------------------------------------

inline constexpr std::size_t kSecMinKnown = 4;

// Remembers a secret for the outputs; shorter than kSecMinKnown characters,
// or once more, it is not kept.
void secRemember(std::string_view secret);
// The text with every known secret that stands as a word of its own
// written "****" (ASCII letters of either case match).
std::string secMasked(std::string_view text);
// Whether any secret is known (the outputs' quick test).
bool secAnyKnown();
// Forgets every secret, overwriting the copies (tests, the end of a run).
void secForgetAll();
