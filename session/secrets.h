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
// The gate reads keywords as the option table reads them. A run of ASCII
// letters (any other byte ends it, a letter beyond ASCII too) is a
// secret's keyword when it is
//   - a name the option table accepts for a secret option: PASSWORD from
//     its first three letters on (PAS, PASS... PASSWORD), DESKEY and DESIV
//     whole;
//   - PASSWD, PWD, PW, ADMINPW or NEWPW;
//   - a run that holds PASSWORD, PASSWD, PWD, DESKEY or DESIV: the letters
//     after the name are its value run into it ("PASSWORDhunter",
//     "ADMINPASSWORD", "NEWPWD");
// but not an option of ours that holds no secret (PASSWORDACCESS,
// PASSWORDDIR, PARTNERLUNAME, their short forms) when its name stands
// alone: a separator or the end follows it. A beginning the table does not
// accept is no keyword ("P", "PA", "DE", "DESK": "/denver.example.com",
// "DEFAULT", "DOMAIN c: d:" hold none).
//
// A whole keyword counts whatever follows it: a separator ("=", ":", a
// blank, a tab, a quote), a digit, "_", any other mark, a byte beyond ASCII
// ("PASSWORD2=x", "PASSWORD/x", "PASSWORDÄpfel"), or the end. A shortened
// one (PAS... PASSWOR) counts only with a separator after it, or, as the
// keyword of an argument or options line, alone at its end. What follows a
// keyword, past one mark joining it and the blanks after, is its value, and
// the first keyword found ends the text that is shown: its value and
// everything after it is "****". A keyword with nothing after it, or
// followed by an empty quote ("") or a quote it does not close, makes the
// next argument (or the options file's next line that is neither blank nor
// a comment) the secret, or the rest of it: that argument is "****" whole.
// So does an options line's keyword whose value is a comment ("PASSWORD
// * set below"): its rest is "****" and the next line the secret. Comment
// and blank lines of the options file neither take that carry nor clear
// it. An argument whose keyword is empty ("/=x", "-:x") hides its value.
//
// The registry of known secrets: every secret the gate finds where the
// client reads its arguments and options lines, every value of a secret
// option (PASSWORD, DESKEY, DESIV) and every password typed into a dialog
// is remembered (secRemember) when it has at least kSecMinKnown characters;
// shorter ones would hide harmless text, and the gate still hides them
// where it finds them. Known secrets are hidden in text that comes from
// outside, never in the client's own words: the inserts of a message (its
// texts, formatted by secFormatV or the message formatter), the server's
// lines, a path, a keyword or argument shown, each masked (secMasked)
// before it is escaped, cut or converted to the system's encoding. A
// secret is written "****" where it stands as a word of its own, in any
// case of its ASCII letters: where no letter or digit of ASCII touches it
// (a password ADMIN is hidden in "PASSWORD=ADMIN", "'admin'" and "/admin/",
// not in "administrator"). The name of the administrator signed on
// (secNameInClear) is shown in clear wherever it stands, even when a known
// secret is the same: the program shows that name in its windows, and
// hiding it would tell the reader that the password is the name. The
// trace's byte dumps keep the bytes as they were sent.

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// What a text given to the gate is.
enum class SecText {
  Argument,  // a whole command-line argument
  Line,      // a whole options-file line (a line beginning "*" is a comment)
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

// Reads the arguments of a command line (SecText::Argument) or the lines of
// an options file (SecText::Line) in their order: each goes through the
// gate with what the one before left (blank arguments and lines, and
// comment lines, leave it as it was), and the secrets found become known.
class SecReader {
 public:
  explicit SecReader(SecText kind = SecText::Argument) : kind_(kind) {}
  // Whether the text read next is a secret (or the rest of one).
  bool NextIsSecret() const { return carry_.secret; }
  // The text as it may be shown (not escaped).
  std::string Read(std::string_view text);

 private:
  SecText kind_;
  SecCarry carry_;
};

// ---- The known secrets -------------------------------------------------------

inline constexpr std::size_t kSecMinKnown = 4;

// Remembers a secret for the outputs; shorter than kSecMinKnown characters,
// or once more, it is not kept.
void secRemember(std::string_view secret);
// A text from outside with every known secret that stands as a word of its
// own written "****" (ASCII letters of either case match).
std::string secMasked(std::string_view text);
// The same, with one more secret hidden whatever its length: the password
// a command carried, in the server's answer to it.
std::string secMasked(std::string_view text, std::string_view alsoSecret);
// The name of the administrator signed on, shown in clear wherever it
// stands ("" none).
void secNameInClear(std::string_view name);
// Whether any secret is known (the outputs' quick test).
bool secAnyKnown();
// Forgets every secret and the name in clear, overwriting the copies
// (tests, the end of a run).
void secForgetAll();

// printf into a text, every text of a "%s" from outside: masked
// (secMasked) before its width and precision are applied. The format is
// the client's own; "%n" writes nothing.
std::string secFormatV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
