// Icons and pictures, drawn for this program as SVG.
#include <cstdio>
#include <map>
#include <string>

#include "platform/restypes.h"

namespace {

// Holds the program's pictures as SVG text and looks them up by resource id. Build fills a map
// once, from the fixed drawings and from tiles that Tile generates, and FindImage returns pointers
// into that map. Each map value owns its SVG text next to an entry that points at the text, so the
// map must keep its nodes in place for as long as callers use the entries.
const char* kInformation = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
<path d="M4 4h24a2 2 0 0 1 2 2v15a2 2 0 0 1-2 2H14l-7 6v-6H4a2 2 0 0 1-2-2V6a2 2 0 0 1 2-2z" fill="#ffffff" stroke="#2a5db0" stroke-width="1.5"/>
<circle cx="16" cy="8.5" r="2" fill="#2a5db0"/><rect x="14.2" y="12" width="3.6" height="9" rx="1" fill="#2a5db0"/></svg>)";

const char* kQuestion = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
<path d="M4 4h24a2 2 0 0 1 2 2v15a2 2 0 0 1-2 2H14l-7 6v-6H4a2 2 0 0 1-2-2V6a2 2 0 0 1 2-2z" fill="#ffffff" stroke="#2a5db0" stroke-width="1.5"/>
<path d="M12 10a4 4 0 1 1 6 3.4c-1.3.8-2 1.4-2 3v1" fill="none" stroke="#2a5db0" stroke-width="2.6" stroke-linecap="round"/>
<circle cx="16" cy="20.5" r="1.6" fill="#2a5db0"/></svg>)";

const char* kWarning = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
<path d="M16 2L31 29H1z" fill="#f5c400" stroke="#5a4a00" stroke-width="1.2" stroke-linejoin="round"/>
<rect x="14.3" y="10" width="3.4" height="11" rx="1" fill="#000"/><circle cx="16" cy="24.5" r="1.9" fill="#000"/></svg>)";

const char* kError = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
<circle cx="16" cy="16" r="14" fill="#d0201a" stroke="#7a0f0b" stroke-width="1"/>
<path d="M10.5 10.5l11 11M21.5 10.5l-11 11" stroke="#ffffff" stroke-width="3.4" stroke-linecap="round"/></svg>)";

// The picture behind the child windows: network shapes on a red disc.
const char* kBackground = R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="300" viewBox="0 0 300 300">
<rect width="300" height="300" fill="#ffffff"/>
<circle cx="150" cy="150" r="128" fill="#c8241c"/>
<circle cx="150" cy="150" r="112" fill="none" stroke="#e8685f" stroke-width="3"/>
<g stroke="#ffffff" stroke-width="5" fill="none">
<line x1="150" y1="150" x2="80" y2="95"/><line x1="150" y1="150" x2="220" y2="95"/>
<line x1="150" y1="150" x2="95" y2="215"/><line x1="150" y1="150" x2="205" y2="215"/>
<line x1="80" y1="95" x2="220" y2="95"/><line x1="95" y1="215" x2="205" y2="215"/></g>
<g fill="#ffffff" stroke="#7a0f0b" stroke-width="2">
<rect x="128" y="128" width="44" height="44" rx="6"/>
<rect x="62" y="80" width="36" height="30" rx="4"/><rect x="202" y="80" width="36" height="30" rx="4"/>
<rect x="77" y="200" width="36" height="30" rx="4"/><rect x="187" y="200" width="36" height="30" rx="4"/></g>
<g fill="#c8241c"><rect x="138" y="140" width="24" height="4"/><rect x="138" y="148" width="24" height="4"/><rect x="138" y="156" width="24" height="4"/></g>
</svg>)";

// Kind icons: a coloured tile with the kind's initials.
std::string Tile(const char* colour, const char* letters) {
  // The fixed markup takes well over half of this buffer. snprintf cuts a longer result short
  // instead of overrunning it, which would leave broken SVG, so keep colour and letters short.
  char buf[640];
  // Three or more letters get font size 9, fewer get 12. For "V" letters[1] is the terminator, so
  // the test stops before reading letters[2]; for "CT" letters[2] is the terminator, which gives
  // 12 as well. The letters go into the markup unescaped, so they must not contain characters such
  // as & or <.
  std::snprintf(buf, sizeof buf,
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 32\">"
                "<rect x=\"2\" y=\"2\" width=\"28\" height=\"28\" rx=\"5\" fill=\"%s\" stroke=\"#333\" stroke-width=\"1\"/>"
                "<text x=\"16\" y=\"21\" font-family=\"sans-serif\" font-size=\"%d\" font-weight=\"bold\" "
                "fill=\"#ffffff\" text-anchor=\"middle\">%s</text></svg>",
                colour, letters[1] != '\0' && letters[2] != '\0' ? 9 : 12, letters);
  return buf;
}

// Pairs an entry with the text it points into. Copying a filled Stored would leave the copy's
// entry.svg pointing at the text of the source.
struct Stored {
  std::string svg;
  ImageEntry entry;
};

std::map<UINT, Stored> Build() {
  std::map<UINT, Stored> m;
  // Stores the text but leaves the entry's svg pointer null until the last pass of Build. Adding
  // an id twice replaces the earlier picture.
  auto add = [&](UINT id, int w, int h, std::string svg) {
    Stored& s = m[id];
    s.svg = std::move(svg);
    s.entry = ImageEntry{id, w, h, nullptr};
  };
  add(613, 32, 32, kInformation);
  add(614, 32, 32, kWarning);
  add(615, 32, 32, kQuestion);
  add(616, 32, 32, kError);
  add(765, 300, 300, kBackground);
  // Image 128 is a tile like the kind icons; the product-information dialog names it as "#128".
  add(128, 32, 32, Tile("#c8241c", "V"));
  struct Kind {
    UINT id;
    const char* colour;
    const char* letters;
  };
  const Kind kinds[] = {
      {130, "#666666", "CT"}, {132, "#2a5db0", "AD"}, {160, "#6b4fa0", "CS"}, {134, "#6b4fa0", "AS"},
      {161, "#6b4fa0", "AE"}, {163, "#6b4fa0", "BS"}, {165, "#6b4fa0", "BE"}, {166, "#1f7a4d", "DB"},
      {136, "#1f7a4d", "DV"}, {168, "#1f7a4d", "RL"}, {139, "#1f7a4d", "RV"}, {142, "#b0652a", "FS"},
      {141, "#b0652a", "N"},  {158, "#b0652a", "SU"}, {144, "#8a7a1a", "PD"}, {169, "#8a7a1a", "PS"},
      {171, "#8a7a1a", "MC"}, {173, "#8a7a1a", "AC"}, {175, "#8a7a1a", "BC"}, {177, "#444444", "S"},
      {148, "#444444", "AL"}, {180, "#444444", "P"},  {182, "#444444", "SE"}, {185, "#444444", "VH"},
      {146, "#2a8aa0", "SP"}, {197, "#2a8aa0", "SV"},
  };
  for (const Kind& k : kinds) add(k.id, 32, 32, Tile(k.colour, k.letters));
  // Set only when all texts are in their final place: a pointer taken from the svg argument would
  // dangle after the move, since short strings keep their characters inside the object.
  for (auto& [id, s] : m) s.entry.svg = s.svg.c_str();
  // Returned by move or built in place, either of which keeps the map nodes and so the pointers
  // just set. A copy of the map would break them.
  return m;
}

}  // namespace

namespace vrtres {

const ImageEntry* FindImage(UINT id) {
  // Built on the first call and constant from then on, so a returned pointer stays valid until the
  // program's static objects are destroyed.
  static const std::map<UINT, Stored> images = Build();
  auto it = images.find(id);
  // An unknown id gives null, which callers must check for.
  return it == images.end() ? nullptr : &it->second.entry;
}

}  // namespace vrtres
