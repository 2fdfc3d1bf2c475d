#include "platform/resource.h"

#include <QByteArray>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QString>
#include <QSvgRenderer>
#include <cstring>
#include <map>

#include "platform/app.h"
#include "platform/qtbridge.h"

namespace {

struct RuntimeImage {
  ImageEntry entry{};
  std::string svg;
  // How many times the picture was registered: part of the key of its
  // drawn pixmaps, so a picture registered again is drawn again.
  unsigned generation = 0;
};

std::map<UINT, std::string>& Strings() {
  static std::map<UINT, std::string> m;
  return m;
}
std::map<UINT, DlgTemplate>& Dialogs() {
  static std::map<UINT, DlgTemplate> m;
  return m;
}
std::map<UINT, MenuTemplate>& Menus() {
  static std::map<UINT, MenuTemplate> m;
  return m;
}
std::map<UINT, AccelTable>& Accels() {
  static std::map<UINT, AccelTable> m;
  return m;
}
std::map<UINT, RuntimeImage>& Images() {
  static std::map<UINT, RuntimeImage> m;
  return m;
}

// A table registered at run time, else the program's own.
template <class T, class Builtin>
const T* Lookup(const std::map<UINT, T>& registered, UINT nID, Builtin builtin) {
  auto it = registered.find(nID);
  return it != registered.end() ? &it->second : builtin(nID);
}

}  // namespace

BOOL AfxLoadString(UINT nID, std::string& text) {
  auto it = Strings().find(nID);
  if (it != Strings().end()) {
    text = it->second;
    return TRUE;
  }
  if (const char* s = vrtres::FindString(nID)) {
    text = s;
    return TRUE;
  }
  text.clear();
  return FALSE;
}

std::string AfxLoadString(UINT nID) {
  std::string s;
  AfxLoadString(nID, s);
  return s;
}

int LoadString(HINSTANCE, UINT nID, char* lpBuffer, int nBufferMax) {
  if (lpBuffer == nullptr || nBufferMax <= 0) return 0;
  std::string s;
  if (!AfxLoadString(nID, s)) {
    lpBuffer[0] = '\0';
    return 0;
  }
  size_t n = std::min(s.size(), static_cast<size_t>(nBufferMax - 1));
  std::memcpy(lpBuffer, s.data(), n);
  lpBuffer[n] = '\0';
  return static_cast<int>(n);
}

void AfxRegisterString(UINT nID, const std::string& text) { Strings()[nID] = text; }

const DlgTemplate* AfxFindDialogTemplate(UINT nID) { return Lookup(Dialogs(), nID, vrtres::FindDialog); }

void AfxRegisterDialogTemplate(const DlgTemplate& tmpl) { Dialogs()[tmpl.id] = tmpl; }

std::vector<UINT> AfxRegisteredDialogIds() {
  std::vector<UINT> ids;
  for (const auto& entry : Dialogs()) ids.push_back(entry.first);
  return ids;
}

const MenuTemplate* AfxFindMenuTemplate(UINT nID) { return Lookup(Menus(), nID, vrtres::FindMenu); }

void AfxRegisterMenuTemplate(const MenuTemplate& tmpl) { Menus()[tmpl.id] = tmpl; }

const AccelTable* AfxFindAccelTable(UINT nID) { return Lookup(Accels(), nID, vrtres::FindAccel); }

void AfxRegisterAccelTable(const AccelTable& table) { Accels()[table.id] = table; }

namespace {

// The picture of an id, registered at run time or else built in, and how
// many times it was registered (0 when built in).
const ImageEntry* FindImage(UINT nID, unsigned& generation) {
  auto it = Images().find(nID);
  if (it != Images().end()) {
    generation = it->second.generation;
    return &it->second.entry;
  }
  generation = 0;
  return vrtres::FindImage(nID);
}

}  // namespace

const ImageEntry* AfxFindImage(UINT nID) {
  unsigned generation = 0;
  return FindImage(nID, generation);
}

void AfxRegisterImage(UINT nID, int width, int height, const std::string& svg) {
  RuntimeImage& img = Images()[nID];
  ++img.generation;
  img.svg = svg;
  img.entry = ImageEntry{nID, width, height, img.svg.c_str()};
}

HICON AfxLoadIcon(UINT nID) {
  if (AfxFindImage(nID) == nullptr) return nullptr;
  return reinterpret_cast<HICON>(static_cast<std::uintptr_t>(nID));
}

UINT AfxGetIconId(HICON hIcon) { return static_cast<UINT>(reinterpret_cast<std::uintptr_t>(hIcon)); }

namespace vrt::gui {

QPixmap ResourcePixmap(UINT resourceId, int width, int height) {
  unsigned generation = 0;
  const ImageEntry* e = FindImage(resourceId, generation);
  if (e == nullptr || e->svg == nullptr) return QPixmap();
  AfxEnsureGui();
  const QSize size(width > 0 ? width : e->width, height > 0 ? height : e->height);
  // A window shows the same few pictures each time it opens, and drawing
  // one from its source costs far more than finding it drawn: drawn
  // pictures are kept in the toolkit's pixmap cache, which holds them
  // within its limit and lets them go with the application.
  const QString key = QStringLiteral("vrt-res:%1:%2:%3x%4")
                          .arg(resourceId)
                          .arg(generation)
                          .arg(size.width())
                          .arg(size.height());
  QPixmap pm;
  if (QPixmapCache::find(key, &pm)) return pm;
  QSvgRenderer renderer(QByteArray(e->svg));
  if (!renderer.isValid()) return QPixmap();
  pm = QPixmap(size);
  pm.fill(Qt::transparent);
  {
    QPainter p(&pm);
    renderer.render(&p, QRectF(0, 0, size.width(), size.height()));
  }
  QPixmapCache::insert(key, pm);
  return pm;
}

}  // namespace vrt::gui
