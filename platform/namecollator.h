// Making a locale's order of names from the toolkit's collator: the
// request on the thread of the windows, the making on any thread, and what
// the check of the locale's table found, kept in the user's cache folder.
// Plain C++ (the platform reads the collator).
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/nameorder.h"

namespace vrt::textsort {

// A locale's order as it is to be made: the locale as the environment names
// it without its character set ("de_DE"), the collator's name for it
// ("de_DE"; none for the case-blind order) and the folder where what the
// check of its table found is kept (none: nothing kept).
struct NameOrderRequest {
  std::string locale;
  std::string collatorName;
  std::string cacheFolder;
};
// The request for a locale named as the environment names it: the toolkit
// names the collator's locale (on the thread of the windows).
NameOrderRequest ResolveNameOrder(std::string_view locale, std::string cacheFolder);
// How an order was made: whether from what an earlier check found, kept
// in the cache folder (else checked afresh), and why the collator's keys
// serve ("" when a table does).
struct NameOrderNote {
  bool kept = false;
  std::string whyKeys;
};
// Makes the order, on any thread (it reads the collator and the cache
// folder only). Null when stop was set meanwhile.
std::shared_ptr<const NameOrder> MakeNameOrder(const NameOrderRequest& request, const std::atomic<bool>* stop,
                                               NameOrderNote* note = nullptr);
// The texts of the client's characters a locale's collator reads together
// (two to four bytes), as its table takes them.
std::vector<std::string> TextsReadTogether(std::string_view locale);
// What the client keeps for the request's locale where the check found that
// its table, read with `together` as the texts read together, follows the
// collator: what a client that read another list would have kept (for the
// tests of the kept file; "" without a collator).
std::string KeptTableText(const NameOrderRequest& request, const std::vector<std::string>& together);
// The user's cache folder for the client: $XDG_CACHE_HOME/vorn, else
// $HOME/.cache/vorn ("" when neither names a folder from the root).
std::string NamesCacheFolder();

}  // namespace vrt::textsort
