/*
 * Reads the description of a table set from its manifest and finds the sets a user can choose
 * from. ParseTableSetManifest feeds the lines one by one to a ManifestReader, which fills the
 * manifest and notes problems instead of stopping, so a faulty description still yields what could
 * be read. ReadTableSet joins that manifest with the illustrative marker, and the methods of
 * TableSetInfo derive the shown texts from both. FindTableSets offers the folders of the data root
 * search first and the user's own after them, and reads each set it keeps.
 */
#include "tables/table_set.h"

#include <algorithm>
#include <array>
#include <set>
#include <system_error>

#include "tables/norm_table.h"
#include "tables/table_layouts.h"
#include "text/blanks.h"
#include "text/integer_text.h"
#include "text/lines.h"
#include "text/utf8.h"

namespace tch {
namespace {

namespace fs = std::filesystem;

// Compared with folded keys, so it must itself stay in folded form: lower case, with one blank at
// the end.
constexpr std::string_view kTablePrefix = "таблица ";

// A key or a status as compared: lower case (Latin and Cyrillic), ё as е,
// runs of blanks as one blank.
std::string Folded(std::string_view text) {
  // A blank is only remembered here and written before the next other character, so " Дата \t
  // переноса " becomes "дата переноса" with no blank at either end.
  std::string folded;
  bool blank = false;
  for (char32_t c : DecodeUtf8(Trimmed(text, IsBlankOrLineEnd))) {
    if (c == ' ' || c == '\t') {
      blank = true;
      continue;
    }
    if (blank && !folded.empty()) folded += ' ';
    blank = false;
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    // Ё lies outside the range А..Я in Unicode, so this shift misses it and the next line handles
    // both its cases.
    if (c >= U'А' && c <= U'Я') c += U'а' - U'А';
    if (c == U'Ё' || c == U'ё') c = U'е';
    AppendUtf8(folded, c);
  }
  return folded;
}

std::string Quoted(std::string_view text) { return "«" + std::string(text) + "»"; }

// The table files of the catalogue as a manifest names them, folded:
// a_ch_h/p1t2.txt.
std::vector<std::string> CatalogueFiles() {
  std::vector<std::string> files;
  for (const TableLayout& layout : CatalogueLayouts()) {
    std::string file(layout.catalogPath);
    std::replace(file.begin(), file.end(), '\\', '/');
    // Drops the five characters of "data/" in whatever case the catalogue spells them, since a
    // manifest may name a file without the folder. Spellings that differ only in case leave equal
    // entries, which do no harm to a search.
    if (Folded(file).starts_with("data/")) file.erase(0, 5);
    files.push_back(Folded(file));
  }
  return files;
}

bool IsCatalogueFile(std::string_view file) {
  // Built at the first call and kept, as the catalogue is constant.
  static const std::vector<std::string> kFiles = CatalogueFiles();
  std::string named(file);
  std::replace(named.begin(), named.end(), '\\', '/');
  std::string folded = Folded(named);
  if (folded.starts_with("data/")) folded.erase(0, 5);
  return std::ranges::find(kFiles, folded) != kFiles.end();
}

// Returns the constant's own spelling, not the value's, so later code can show or compare one form
// of each status.
std::optional<std::string_view> CanonicalStatus(std::string_view value) {
  for (const std::string_view status :
       {kStatusIllustrative, kStatusTranscribed, kStatusDoubleEntry, kStatusExamples})
    if (Folded(value) == Folded(status)) return status;
  return std::nullopt;
}

// Collects one manifest. Line must be called for the lines in order, as the first value of a key
// wins, and Finish once after the last. The manifest is held by reference and must outlive the
// reader.
class ManifestReader {
 public:
  explicit ManifestReader(TableSetManifest& manifest) : m_(manifest) {}

  void Line(std::size_t number, std::string_view text) {
    text = Trimmed(text, IsBlankOrLineEnd);
    if (text.empty() || text.starts_with('#')) return;
    // Comes before the key is folded, because folding decodes the text as UTF-8.
    if (FindUtf8Break(text) != std::string_view::npos) return Problem(number, "строка не в UTF-8");
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return Problem(number, "нет «:» между ключом и значением");
    const std::string key = Folded(text.substr(0, colon));
    const std::string value(Trimmed(text.substr(colon + 1), IsBlankOrLineEnd));
    // Table keys carry a file name and so cannot be matched by Field. The key goes on unfolded, so
    // that the file is kept as written.
    if (key.starts_with(kTablePrefix)) return Table(number, text.substr(0, colon), value);
    std::string* field = Field(key);
    if (field == nullptr)
      return Problem(
          number, "неизвестный ключ " + Quoted(Trimmed(text.substr(0, colon), IsBlankOrLineEnd)));
    // The key is marked as seen whatever its value turns out to be: after a first status that is
    // not one of the four, a second status line is still a repeat.
    if (!seen_.insert(key).second)
      return Problem(number, "ключ " + Quoted(key) + " повторён; взято первое значение");
    if (key == "статус") return Status(number, value);
    *field = value;
  }

  // Problems found here belong to no line and get the number 0. A key given with an empty value
  // counts as absent.
  void Finish() {
    if (m_.name.empty()) Problem(0, "нет ключа «название»");
    if (m_.status.empty()) Problem(0, "нет ключа «статус»");
  }

 private:
  // Expects a folded key, hence "перенес" with е: both "Перенёс" and "перенес" arrive in that
  // form.
  std::string* Field(const std::string& key) {
    if (key == "название") return &m_.name;
    if (key == "документ") return &m_.document;
    if (key == "приказ") return &m_.order;
    if (key == "редакция") return &m_.edition;
    if (key == "назначение") return &m_.purpose;
    if (key == "статус") return &m_.status;
    if (key == "перенес") return &m_.transcribedBy;
    if (key == "дата переноса") return &m_.transcribedOn;
    return nullptr;
  }

  // An unknown status is kept as typed and also reported, so it can still be shown.
  void Status(std::size_t number, const std::string& value) {
    if (const std::optional<std::string_view> status = CanonicalStatus(value)) {
      m_.status = *status;
      return;
    }
    m_.status = value;
    Problem(number, "статус " + Quoted(value) +
                        " не из четырёх: " + std::string(kStatusIllustrative) + ", " +
                        std::string(kStatusTranscribed) + ", " + std::string(kStatusDoubleEntry) +
                        ", " + std::string(kStatusExamples));
  }

  void Table(std::size_t number, std::string_view key, const std::string& value) {
    // The file after the word, as written.
    std::string_view file = Trimmed(key, IsBlankOrLineEnd);
    // A blank is sure to be found: the folded key began with "таблица " and a folded key never
    // ends in a blank, so the word, a blank and a file name are all there.
    const std::size_t blank = file.find_first_of(" \t");
    file = Trimmed(file.substr(blank), IsBlankOrLineEnd);
    if (!IsCatalogueFile(file))
      return Problem(number, "таблица " + Quoted(file) + " не из пятнадцати таблиц набора");
    const std::string folded = Folded(file);
    // The prefix keeps table names apart from the plain keys, which share this set.
    if (!seen_.insert(std::string(kTablePrefix) + folded).second)
      return Problem(number, "таблица " + Quoted(file) + " названа дважды; взято первое");
    m_.tables.push_back({std::string(file), value});
  }

  void Problem(std::size_t number, std::string what) {
    m_.problems.push_back({number, std::move(what)});
  }

  TableSetManifest& m_;
  std::set<std::string> seen_;
};

}  // namespace

std::string ManifestProblem::Line() const {
  std::string place = "DATA/SET.txt";
  if (line > 0) place += ":" + IntegerText(line);
  return place + ": " + what;
}

TableSetManifest ParseTableSetManifest(std::string_view bytes) {
  TableSetManifest manifest;
  // Left in place, the mark would become part of the first key, which would then match nothing.
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  ManifestReader reader(manifest);
  std::size_t number = 0;
  // Numbers start at 1 here, which leaves 0 free for problems of the whole file.
  for (const std::string_view line : LineViews(bytes)) reader.Line(++number, line);
  reader.Finish();
  return manifest;
}

std::string TableSetInfo::Name() const {
  if (!manifest) return std::string(kUndescribedSet);
  if (manifest->name.empty()) return "без названия";
  return manifest->name;
}

// The marker in DATA outranks whatever status the manifest claims.
std::string TableSetInfo::Status() const {
  if (illustrative) return std::string(kStatusIllustrative);
  return manifest ? manifest->status : std::string();
}

std::string TableSetInfo::Document() const {
  if (!manifest) return {};
  if (manifest->order.empty()) return manifest->document;
  if (manifest->document.empty()) return manifest->order;
  return manifest->document + ", " + manifest->order;
}

std::string TableSetInfo::Edition() const { return manifest ? manifest->edition : std::string(); }

std::string TableSetInfo::Purpose() const { return manifest ? manifest->purpose : std::string(); }

std::string TableSetInfo::Summary() const {
  const std::string status = Status();
  return status.empty() ? Name() : Name() + " (" + status + ")";
}

TableSetManifest ReadTableSetManifest(const fs::path& file) {
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  TableSetManifest unread;
  // The size is checked before the bytes are loaded. If it cannot be found, the read below is
  // still tried and reports its own failure. Either way the caller gets a manifest that holds
  // nothing but the problem.
  if (!ec && size > kMaxManifestBytes) {
    unread.problems.push_back({0, "файл описания больше 1 МиБ: не прочитан"});
    return unread;
  }
  const std::optional<std::string> bytes = ReadRegularFile(file);
  if (!bytes) {
    unread.problems.push_back({0, "файл описания не удаётся прочесть"});
    return unread;
  }
  return ParseTableSetManifest(*bytes);
}

TableSetInfo ReadTableSet(const fs::path& folder) {
  TableSetInfo set;
  set.folder = folder;
  set.illustrative = !ResolveTablePath(folder, kIllustrativeMarker).empty();
  const fs::path file = ResolveTablePath(folder, kTableSetManifest);
  // Without a manifest file the optional stays empty, which Name shows as an undescribed set; an
  // unreadable file does give a manifest, so such a set is "без названия".
  if (file.empty()) return set;
  set.manifestFile = file.lexically_relative(folder).generic_string();
  set.manifest = ReadTableSetManifest(file);
  return set;
}

std::vector<TableSetFact> TableSetFacts(const TableSetInfo& set) {
  std::vector<TableSetFact> facts = {{"Набор таблиц", set.Name()}};
  const auto fact = [&facts](std::string_view label, std::string value) {
    if (!value.empty()) facts.push_back({label, std::move(value)});
  };
  fact("Документ", set.Document());
  fact("Редакция", set.Edition());
  fact("Назначение", set.Purpose());
  fact("Статус", set.Status());
  return facts;
}

// Writes the fields under the manifest's own keys, with document and order on separate lines,
// where TableSetFacts joins them. Empty values are left out, and the problems of the manifest
// follow at the end.
std::string TableSetText(const TableSetInfo& set) {
  std::string out = "название: " + set.Name() + "\n";
  const auto line = [&out](std::string_view key, const std::string& value) {
    if (!value.empty()) out.append(key).append(": ").append(value).append("\n");
  };
  line("статус", set.Status());
  if (set.manifest) {
    const TableSetManifest& m = *set.manifest;
    line("документ", m.document);
    line("приказ", m.order);
    line("редакция", m.edition);
    line("назначение", m.purpose);
    line("перенёс", m.transcribedBy);
    line("дата переноса", m.transcribedOn);
    for (const TableSource& table : m.tables) line("таблица " + table.file, table.source);
    // Status() has already shown the marker's status above, so a different one in the manifest
    // would otherwise go unmentioned.
    if (set.illustrative && Folded(m.status) != Folded(kStatusIllustrative) && !m.status.empty())
      out += "(в описании статус «" + m.status + "», но в DATA лежит метка ILLUSTRATIVE)\n";
    for (const ManifestProblem& problem : m.problems) out += problem.Line() + "\n";
  } else {
    out += "файла DATA/SET.txt нет\n";
  }
  return out;
}

bool HoldsNormTables(const fs::path& folder) {
  const fs::path data = ResolveTablePath(folder, "DATA");
  std::error_code ec;
  // The overload with an error code reports a folder that cannot be examined as false instead of
  // throwing.
  return !data.empty() && fs::is_directory(data, ec);
}

std::vector<FoundTableSet> FindTableSets(const DataRootSearch& search,
                                         const std::vector<fs::path>& added) {
  const DataRoot inUse = FindDataRoot(search);
  const fs::path& cwd = search.workingDirectory;
  const auto absolute = [&cwd](const fs::path& path) {
    fs::path joined = (path.is_absolute() ? path : cwd / path).lexically_normal();
    // A trailing separator leaves an empty file name: "/a/b/" becomes "/a/b", so that it equals
    // the same folder written without one. A bare root has no relative path and stays as it is.
    if (joined.filename().empty() && joined.has_relative_path()) joined = joined.parent_path();
    return joined;
  };
  std::vector<FoundTableSet> sets;
  const auto offer = [&](const fs::path& folder, DataRootSource source, bool userAdded,
                         bool onlyWithData) {
    const fs::path path = absolute(folder);
    const bool holds = HoldsNormTables(path);
    // The working directory and the installation are listed only if they hold tables. A folder
    // that was named outright is listed even without them, with holdsData false.
    if (onlyWithData && !holds) return;
    for (const FoundTableSet& set : sets) {
      std::error_code ec;
      // The first offer of a folder wins and gives it its source, so the order of the calls below
      // matters. The equivalence test also catches one folder reached by two paths, and its error
      // code keeps a folder that does not exist from throwing.
      if (set.folder == path || fs::equivalent(set.folder, path, ec)) return;
    }
    FoundTableSet set;
    set.folder = path;
    set.source = userAdded ? DataRootSource::NotFound : source;
    set.added = userAdded;
    set.origin = userAdded ? "добавлена пользователем" : DataRootOrigin(source);
    set.holdsData = holds;
    // Source and path must both match; a folder added by the user is not marked at this point.
    set.inUse = !userAdded && source == inUse.source && path == inUse.path;
    set.info = ReadTableSet(path);
    sets.push_back(std::move(set));
  };
  if (search.option) offer(*search.option, DataRootSource::Option, false, false);
  if (search.environment && !search.environment->empty())
    offer(*search.environment, DataRootSource::Environment, false, false);
  if (!cwd.empty()) offer(cwd, DataRootSource::WorkingDirectory, false, true);
  if (search.executableDir)
    offer(*search.executableDir / search.installedFromExecutable, DataRootSource::Installation,
          false, true);
  for (const fs::path& folder : added) offer(folder, DataRootSource::NotFound, true, false);
  // The data root in use when it is none of these (nothing found: the
  // working directory).
  if (std::ranges::none_of(sets, [](const FoundTableSet& s) { return s.inUse; })) {
    // Here the path alone decides, so a folder added by the user can be marked too. If no listed
    // folder has that path, none is marked.
    for (FoundTableSet& set : sets)
      if (set.folder == inUse.path) set.inUse = true;
  }
  return sets;
}

}  // namespace tch
