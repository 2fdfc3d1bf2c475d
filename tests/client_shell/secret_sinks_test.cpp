// Every message that carries text from outside (a command-line argument, an
// options line, a path that the environment or the options name, the
// server's address) shows no secret in any output. Each is driven through
// the start-up with two markers in that text: a known secret (a password
// typed earlier) standing as a word of its own, and the value of a
// secret's keyword, which only the gate hides. Then every output is read:
// the message boxes, the error log, the schedule log, the trace, standard
// output and standard error.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "client/conv.h"
#include "client/msgdlg.h"
#include "client/msgsvc.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/resource.h"
#include "platform/testdriver.h"
#include "session/mempool.h"
#include "session/nlmsg.h"
#include "session/nlsrepo.h"
#include "session/options.h"
#include "session/secrets.h"
#include "session/trace.h"
#include "tests/scratchdir.h"
#include "tests/secretforms.h"
#include "tests/testdirs.h"

namespace {

namespace fs = std::filesystem;

constexpr char kKnown[] = "Zq7Known";
constexpr char kGated[] = "Gq7Gated";
// The outside text: the known secret, then a secret's keyword and its value.
const std::string kOutside = std::string(kKnown) + "-PASSWORD=" + kGated;

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// One case's folders: what the program is given (in) and what it writes
// (out: the error log, the schedule log, the trace, standard output and
// error).
struct Case {
  fs::path in, out;

  // The options file, named with the markers: the trace of every flag in
  // out, then the case's lines. (The schedule log is the one of the
  // current folder: the administrator client takes no SCHEDLOGNAME.)
  std::string OptionsFile(const std::string& lines) const {
    const std::string path = (in / (kOutside + ".opt")).string();
    std::ofstream(path) << "TRACEFILE " << (out / "trace.txt").string() << "\nTRACEFLAGS ALL\n" << lines;
    ::setenv("VRT_CONFIG", path.c_str(), 1);
    return path;
  }
  // The start-up with the arguments.
  short Init(std::vector<std::string> args = {}) const {
    std::vector<const char*> argv{"vrtadm"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    return vrt::admguiInit(static_cast<int>(argv.size()) - 1, argv.data(), nullptr, vrt::AppMsgRecord());
  }
};

class SecretSinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    td.Enable();
    td.OnFailure = [](const std::string& what) { ADD_FAILURE() << "test driver: " << what; };
    vrt::InstallMsgService();
    // A severe error of the start-up comes back here instead of ending.
    vrt::SetSevereErrorShutDown([] {});
    // Without the program's own box, a repository that cannot be used is
    // shown as a box of the test's: the path and the reason it was handed.
    vrt::SetRepositoryFailureBox([](unsigned, const std::string& path, const std::string& reason) {
      Boxes() += "REPOSITORY[" + path + "|" + reason + "]\n";
      return true;
    });
    std::string tmpl = vrt::testdirs::scratchDir() + "/sinksXXXXXX";
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    was_ = fs::current_path();
  }
  void TearDown() override {
    fs::current_path(was_);
    vrt::SetRepositoryFailureBox(nullptr);
    vrt::SetSevereErrorShutDown(nullptr);
    td.Disable();
    ::unsetenv("VRT_CONFIG");
    trResetAll();
    NLSetSchedLogging(false);
    secForgetAll();
    fs::remove_all(dir_);
  }

  static std::string& Boxes() {
    static std::string boxes;
    return boxes;
  }

  // Every box that comes is read and answered; the next one waits for it.
  void ReadBoxes() {
    td.ExpectModal(vrt::ModalMatch{}, [this](CDialog& dlg) {
      Boxes() += "BOX[" + dlg.GetWindowText() + "|" + vrt::TestDriver::Text(dlg.GetDlgItem(vrt::kMsgDlgText)) +
                 vrt::TestDriver::Text(dlg.GetDlgItem(IDC_MSGBOX_TEXT)) + "]\n";
      dlg.EndDialog(IDOK);
      ReadBoxes();
    });
  }

  // Runs a case in folders of its own with the outputs captured, and
  // answers everything the outputs hold.
  std::string Run(const std::function<void(Case&)>& drive) {
    Case c;
    const fs::path base = fs::path(dir_) / ("c" + std::to_string(++cases_));
    c.in = base / "in";
    c.out = base / "out";
    fs::create_directories(c.in);
    fs::create_directories(c.out);
    ::setenv("VRT_DIR", vrt::testdirs::binDir().c_str(), 1);
    ::setenv("VRT_LOG", c.out.c_str(), 1);
    c.OptionsFile("");
    // A password typed earlier: known to every output.
    secForgetAll();
    secRemember(kKnown);
    trResetAll();
    NLSetSchedLogging(true);
    vrt::MsgRecord& rec = vrt::AppMsgRecord();
    if (rec.pool <= 0) rec.pool = mpCreate(1);
    Boxes().clear();
    // Standard output and error into files of out; the current folder is
    // out, where a log without its folder falls back to.
    fs::current_path(c.out);
    std::fflush(stdout);
    std::fflush(stderr);
    const int savedOut = ::dup(1), savedErr = ::dup(2);
    std::FILE* outFile = std::fopen((c.out / "stdout.txt").c_str(), "w");
    std::FILE* errFile = std::fopen((c.out / "stderr.txt").c_str(), "w");
    ::dup2(::fileno(outFile), 1);
    ::dup2(::fileno(errFile), 2);
    drive(c);
    td.Pump();
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(savedOut, 1);
    ::dup2(savedErr, 2);
    ::close(savedOut);
    ::close(savedErr);
    std::fclose(outFile);
    std::fclose(errFile);
    fs::current_path(was_);
    trResetAll();
    NLSetSchedLogging(false);
    std::string all = Boxes();
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(c.out)) {
      // A file's name is the user's choice; what the program wrote is read.
      if (e.is_regular_file()) all += "FILE[" + std::to_string(++files) + "]\n" + readFile(e.path());
    }
    return all;
  }

  vrt::TestDriver& td = vrt::TestDriver::Get();
  std::string dir_;
  fs::path was_;
  int cases_ = 0;
};

TEST_F(SecretSinksTest, NoMessageShowsASecretOfTheTextItCarries) {
  ReadBoxes();
  const fs::path repository = fs::path(vrt::testdirs::binDir()) / "vrcameng.txt";
  struct Carrier {
    const char* what;
    std::function<void(Case&)> drive;
    std::vector<std::string> shown;  // texts the outputs hold: the message was driven
  } const carriers[] = {
      {"8015, 29006: an argument without its \"/\"", [](Case& c) { c.Init({kOutside}); },
       {"KWS8015E", "KWS29006E", "****-PASSWORD=****"}},
      {"5512: an argument too long",
       [](Case& c) { c.Init({"/SERVERNAME=" + std::string(90, 'a') + "," + kOutside}); }, {"KWS5512E"}},
      {"5513: a refused argument", [](Case& c) { c.Init({"/FROB=" + kOutside}); },
       {"KWS5513E", "FROB=****-PASSWORD=****"}},
      {"5501: the options file (VRT_CONFIG)",
       [](Case& c) {
         ::setenv("VRT_CONFIG", (c.in / kOutside / "vrt.opt").c_str(), 1);
         c.Init();
       },
       {"KWS5501E"}},
      {"5514: the options file, a folder",
       [](Case& c) {
         fs::create_directories(c.in / kOutside);
         ::setenv("VRT_CONFIG", (c.in / kOutside).c_str(), 1);
         c.Init();
       },
       {"KWS5514E"}},
      {"5515: the options file, not a regular file",
       [](Case& c) {
         ::mkfifo((c.in / kOutside).c_str(), 0600);
         ::setenv("VRT_CONFIG", (c.in / kOutside).c_str(), 1);
         c.Init();
       },
       {"KWS5515E"}},
      {"5516: the options file, too big",
       [](Case& c) {
         const std::string path = c.OptionsFile("");
         std::ofstream f(path, std::ios::app);
         const std::string comments(1 << 20, '*');
         for (int i = 0; i < 5; ++i) f << comments << "\n";
         f.close();
         c.Init();
       },
       {"KWS5516E"}},
      {"5517: an options line joined by \"=\"", [](Case& c) {
         c.OptionsFile("TCPPORT=1600\n");
         c.Init();
       },
       {"KWS5517E"}},
      {"5518: an options line too long",
       [](Case& c) {
         c.OptionsFile(kOutside + " " + std::string(1100, 'x') + "\n");
         c.Init();
       },
       {"KWS5518E", "****-PASSWORD"}},
      {"5502: an unknown option",
       [](Case& c) {
         c.OptionsFile(kOutside + " 1\n");
         c.Init();
       },
       {"KWS5502E", "****-PASSWORD=****"}},
      {"4901: a word of TRACEFLAGS",
       [](Case& c) {
         c.OptionsFile("TRACEFLAGS ALL " + kOutside + "\n");
         c.Init();
       },
       {"KWS4901E ****-PASSWORD=****"}},
      {"4906: the trace file",
       [](Case& c) {
         c.OptionsFile("TRACEFILE " + (c.out / kOutside).string() + "\n");
         c.Init();
       },
       {"Trace output goes to file"}},
      {"4909: the trace file, not closed",
       [](Case& c) {
         c.OptionsFile("TRACEFILE " + (c.out / kOutside).string() + "\n");
         if (c.Init() != 0) return;
         ::close(::fileno(trGetFile()));
         trClose();
       },
       {"could not be closed"}},
      {"4910: the trace file, unusable",
       [](Case& c) {
         c.OptionsFile("TRACEFILE " + (c.in / kOutside / "trace.txt").string() + "\n");
         c.Init();
       },
       {"KWS4910E", "BOX["}},
      {"4916: the trace file, not written",
       [](Case& c) {
         fs::create_symlink("/dev/full", c.in / kOutside);
         c.OptionsFile("TRACEFILE " + (c.in / kOutside).string() + "\n");
         c.Init();
       },
       {"could not be written"}},
      {"8095: the error log's folder",
       [](Case& c) {
         std::ofstream(c.out / kOutside) << "a file where the log folder should be";
         ::setenv("VRT_LOG", (c.out / kOutside).c_str(), 1);
         c.Init();
       },
       {"KWS8095W"}},
      {"11314, 11315: VRT_DIR and VRT_LOG",
       [&repository](Case& c) {
         fs::create_directories(c.in / kOutside);
         fs::copy_file(repository, c.in / kOutside / "vrcameng.txt");
         fs::create_directories(c.out / kOutside);
         ::setenv("VRT_DIR", (c.in / kOutside).c_str(), 1);
         ::setenv("VRT_LOG", (c.out / kOutside).c_str(), 1);
         trOpenFile((c.out / "first.txt").c_str());
         trSetFlags("CONFIG");
         c.Init();
       },
       {"VRT_DIR: ", "VRT_LOG: "}},
      {"11305, 11300: the options file the trace names, 11333: an INCLUDE pattern",
       [&repository](Case& c) {
         // The backup client's options: the administrator client takes no
         // INCLUDE.
         ASSERT_EQ(NLInit(repository.c_str(), 50, (c.out / "vrterror.log").c_str()), 0);
         poSetClientType(0);
         trOpenFile((c.out / "first.txt").c_str());
         trSetFlags("CONFIG");
         int line = 0;
         std::string keyword, file;
         std::ofstream(c.in / kOutside) << "INCLUDE /data/" << kOutside << "/*\n";
         ::setenv("VRT_CONFIG", (c.in / kOutside).c_str(), 1);
         poProcOptions(line, keyword, file);
         ::setenv("VRT_CONFIG", (c.in / kOutside / "vrt.opt").c_str(), 1);
         poProcOptions(line, keyword, file);
         poSetClientType(3);
       },
       {"Options file named by VRT_CONFIG", "cannot be opened", "/DATA/****-PASSWORD=****"}},
      {"8008, 0101: the repository (VRT_DIR)",
       [](Case& c) {
         ::setenv("VRT_DIR", (c.in / kOutside).c_str(), 1);
         c.Init();
       },
       {"KWS8008S", "KWS0101E", "REPOSITORY["}},
      {"8010: the repository, damaged",
       [](Case& c) {
         fs::create_directories(c.in / kOutside);
         std::ofstream(c.in / kOutside / "vrcameng.txt") << "not a message repository";
         ::setenv("VRT_DIR", (c.in / kOutside).c_str(), 1);
         c.Init();
       },
       {"KWS8010S", "REPOSITORY["}},
      {"10587, 4009: the server's address",
       [](Case& c) {
         c.OptionsFile("TCPSERVERADDRESS 127.0.0.1;" + kOutside + "\n");
         if (c.Init() != 0) return;
         vrt::admguiLogon(vrt::AppConv(), "ADMIN", "secret", vrt::AppMsgRecord());
       },
       {"cannot be resolved", "BOX["}},
  };
  for (const Carrier& carrier : carriers) {
    SCOPED_TRACE(carrier.what);
    const std::string outputs = Run(carrier.drive);
    EXPECT_EQ(lower(outputs).find(lower(kKnown)), std::string::npos) << outputs;
    EXPECT_EQ(lower(outputs).find(lower(kGated)), std::string::npos) << outputs;
    for (const std::string& text : carrier.shown) EXPECT_NE(outputs.find(text), std::string::npos) << text << "\n" << outputs;
  }
}

// Known secrets are hidden in text from outside, never in the client's own
// words: passwords that are words of a message leave the message whole.
TEST_F(SecretSinksTest, TheClientsOwnWordsStandWholeThoughAPasswordBeTheSame) {
  ReadBoxes();
  const std::string outputs = Run([](Case& c) {
    for (const char* word : {"valid", "argument", "option", "Command-line", "KWS5513E", "5513", "file", "error"}) {
      secRemember(word);
    }
    c.OptionsFile("");
    c.Init({"/FROB=valid"});
  });
  EXPECT_NE(outputs.find("BOX[Vorn System Administrator|KWS5513E Command-line argument 1 is not a valid option: "
                         "FROB=****"),
            std::string::npos)
      << outputs;
  EXPECT_NE(outputs.find("KWS5513E Command-line argument 1 is not a valid option: FROB=****\n"), std::string::npos)
      << outputs;
}

// Argument lists and options files made of the forms the gate covers and
// of harmless texts, drawn with a fixed seed, through the start-up: none
// of their markers reaches an output.
TEST_F(SecretSinksTest, RandomListsOfCoveredFormsReachNoOutput) {
  ReadBoxes();
  std::mt19937 random(20261220);
  for (int n = 0; n < 40; ++n) {
    const vrt::secretforms::List lines = vrt::secretforms::RandomList(true, random);
    const vrt::secretforms::List args = vrt::secretforms::RandomList(false, random);
    std::string options, context;
    for (const std::string& line : lines.texts) options += line + "\n";
    for (const std::string& arg : args.texts) context += arg + "\n";
    SCOPED_TRACE(options + "--\n" + context);
    const std::string outputs = Run([&](Case& c) {
      c.OptionsFile(options);
      c.Init(args.texts);
    });
    for (const std::string& marker : lines.markers) EXPECT_EQ(lower(outputs).find(lower(marker)), std::string::npos);
    for (const std::string& marker : args.markers) EXPECT_EQ(lower(outputs).find(lower(marker)), std::string::npos);
  }
}

}  // namespace
