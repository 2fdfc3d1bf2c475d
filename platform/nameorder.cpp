// The order of names: the keys of an order, the order in force, and its
// making on a thread of its own from when the program's main window is up.
// The table of a locale is nametable.cpp's; reading it from the collator
// and checking it, namecollator.cpp's; keeping what the check found,
// namekept.cpp's.
#include "platform/nameorder.h"

#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/codepage.h"
#include "platform/namecollator.h"
#include "platform/nametable.h"

namespace vrt::textsort {

NameOrder::NameOrder() : m_locale("C") {}

NameOrder::NameOrder(std::string locale, std::shared_ptr<const NameTable> table)
    : m_locale(std::move(locale)), m_byRanks(false), m_table(std::move(table)) {}

NameOrder::NameOrder(std::string locale, KeyMaker keys)
    : m_locale(std::move(locale)), m_byRanks(false), m_keys(std::move(keys)) {}

NameOrder::~NameOrder() = default;

void NameOrder::AppendKey(std::string_view text, std::string& key) const {
  if (m_byRanks) {
    for (const char c : text) key += static_cast<char>(kCaseBlindRank[static_cast<unsigned char>(c)]);
  } else if (m_table) {
    const std::size_t at = key.size();
    key.resize(at + NameTable::MaxKey(text.size()));
    key.resize(at + m_table->WriteKey(text, key.data() + at));
  } else if (!text.empty()) {
    m_keys(text, key);
  }
}

int NameOrder::CompareByKeys(std::string_view a, std::string_view b) const {
  thread_local std::string ka, kb;
  ka.clear();
  kb.clear();
  AppendKey(a, ka);
  AppendKey(b, kb);
  const int c = ka.compare(kb);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

namespace {

// The order being made on a thread of its own, stopped and waited for when
// it goes.
class Making {
 public:
  explicit Making(NameOrderRequest request)
      : m_thread([this, request = std::move(request)] {
          try {
            m_made = MakeNameOrder(request, &m_stop);
          } catch (...) {
            // Nothing made (memory ran out): the first sort makes it.
          }
        }) {}
  ~Making() {
    if (m_thread.joinable()) {
      m_stop.store(true, std::memory_order_relaxed);
      m_thread.join();
    }
  }
  Making(const Making&) = delete;
  Making& operator=(const Making&) = delete;

  // The order made (null when it was stopped).
  std::shared_ptr<const NameOrder> Wait() {
    if (m_thread.joinable()) m_thread.join();
    return m_made;
  }

 private:
  std::atomic<bool> m_stop{false};
  std::shared_ptr<const NameOrder> m_made;  // the thread's until it is joined
  std::thread m_thread;  // last: it starts once the rest is there
};

// Guards what follows and the order put in force.
std::mutex g_namesLock;

std::vector<std::shared_ptr<const NameOrder>>& KeptNames() {
  static std::vector<std::shared_ptr<const NameOrder>> kept;
  return kept;
}

// The order being made, if any: at the program's end (exit, or the end of
// main) it stops the thread and waits for it. The thread reads no static
// object of the program's that could be gone by then: only its own
// objects, constant tables and the collator's library.
std::unique_ptr<Making> g_making;

// Puts an order in force; under g_namesLock.
void PutInForce(std::shared_ptr<const NameOrder> order) {
  if (!order) order = std::make_shared<NameOrder>();
  // Orders put aside stay: a sort still running may be reading one.
  KeptNames().push_back(order);
  detail::g_names.store(order.get(), std::memory_order_release);
}

// The request for the environment's order.
NameOrderRequest EnvironmentRequest() {
  return ResolveNameOrder(CollationLocaleOfEnvironment(), NamesCacheFolder());
}

}  // namespace

namespace detail {

std::atomic<const NameOrder*> g_names{nullptr};

const NameOrder& FirstNames() {
  std::lock_guard lock(g_namesLock);
  if (const NameOrder* n = g_names.load(std::memory_order_acquire)) return *n;
  std::shared_ptr<const NameOrder> order;
  if (g_making) {
    order = g_making->Wait();
    g_making.reset();
  }
  if (!order) order = MakeNameOrder(EnvironmentRequest(), nullptr);
  PutInForce(std::move(order));
  return *g_names.load(std::memory_order_acquire);
}

}  // namespace detail

void PrepareNames() {
  std::lock_guard lock(g_namesLock);
  if (detail::g_names.load(std::memory_order_acquire) != nullptr || g_making) return;
  NameOrderRequest request = EnvironmentRequest();
  if (request.collatorName.empty()) {
    // The case-blind order: nothing to make.
    PutInForce(std::make_shared<NameOrder>());
    return;
  }
  try {
    g_making = std::make_unique<Making>(std::move(request));
  } catch (const std::system_error&) {
    // No thread to be had: the first sort makes the order.
    g_making.reset();
  }
}

void UseNames(std::shared_ptr<const NameOrder> order) {
  std::lock_guard lock(g_namesLock);
  g_making.reset();
  PutInForce(std::move(order));
}

void ForgetNames() {
  std::lock_guard lock(g_namesLock);
  g_making.reset();
  detail::g_names.store(nullptr, std::memory_order_release);
}

std::string CollationLocaleOfEnvironment() { return sysLocaleOf("LC_COLLATE"); }

std::vector<std::size_t> SortedNames(std::span<const std::string_view> texts, const NameOrder& order) {
  // The keys read copies of the texts' keys, where they lie together, each
  // ended by a 0 byte, whatever held the texts before: the copies sort by
  // their bytes as they are.
  TextBlocks copies;
  std::vector<TextKey> keys(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    keys[i] = MakeTextKey<Case::Exact>(order.KeepKey(texts[i], copies).data(), static_cast<int>(i));
  }
  std::vector<TextKey> buffer;
  SortTextKeys<Case::Exact>(keys, buffer);
  std::vector<std::size_t> places(keys.size());
  for (std::size_t k = 0; k < keys.size(); ++k) places[k] = keys[k].place;
  return places;
}

std::string_view NameOrder::KeepKey(std::string_view text, TextBlocks& blocks) const {
  if (m_byRanks) return blocks.KeepRanks(text);
  if (!m_table) {
    thread_local std::string key;
    key.clear();
    AppendKey(text, key);
    return blocks.Keep(key);
  }
  // Written in place, in room for the longest key such a text can have.
  return blocks.KeepWritten(NameTable::MaxKey(text.size()),
                            [&](char* at) { return m_table->WriteKey(text, at); });
}

}  // namespace vrt::textsort
