#include "reader/XMLOptionReader.h"

#include <libxml/parser.h>
#include <strings.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "reader/OptionDefaultValues.h"
#include "sections/SectionRules.h"
#include "table/OptionTableResource.h"

namespace {

// Rows write "NULL" where they have no key, wizard field or section.
Vqe::U8CString NullAsEmpty(const char* value) {
  return std::strcmp(value, "NULL") == 0 ? Vqe::U8CString() : Vqe::U8CString(value);
}

// One Option row of the built-in table: its record as the row's attributes
// make it, and the section text a target's rules judge when the table is
// read for a target.
struct TableRow {
  VQOptionInfo record;
  std::string section;
  bool hasSection = false;
};

// The attributes of the row being read, by name.
struct RowAttributes {
  std::vector<std::pair<std::string, std::string>> values;

  const char* operator()(const char* name) const {
    for (const auto& value : values)
      if (value.first == name) return value.second.c_str();
    return nullptr;
  }
};

// The rows in document order, read with libxml2's SAX2 interface: the table
// is 170 KB of attributes, and a tree of it was built, walked and freed on
// every read, several times a run (the program, the XSLT wrapper and the
// translator each hold a table of their own). An Option element inside
// another is not a row, as in the tree walk, which leaves a matched
// element's content alone.
struct RowCollector {
  std::vector<TableRow> rows;
  int insideRow = 0;

  static void Start(void* context, const xmlChar* localName, const xmlChar*, const xmlChar*, int, const xmlChar**,
                    int attributeCount, int, const xmlChar** attributes) {
    auto* self = static_cast<RowCollector*>(context);
    if (self->insideRow > 0) {
      ++self->insideRow;
      return;
    }
    if (strcasecmp(reinterpret_cast<const char*>(localName), "Option") != 0) return;
    self->insideRow = 1;
    RowAttributes row;
    // Five pointers an attribute: local name, prefix, URI, value, value end.
    for (int i = 0; i < attributeCount; ++i) {
      const xmlChar* const* at = attributes + 5 * i;
      const auto* value = reinterpret_cast<const char*>(at[3]);
      row.values.emplace_back(reinterpret_cast<const char*>(at[0]),
                              std::string(value, static_cast<std::size_t>(at[4] - at[3])));
    }
    TableRow made;
    made.record = XMLOptionReader::MakeRecord(row);
    if (const char* section = row("INIFileSectionName")) {
      made.section = section;
      made.hasSection = true;
    }
    self->rows.push_back(std::move(made));
  }

  static void End(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
    auto* self = static_cast<RowCollector*>(context);
    if (self->insideRow > 0) --self->insideRow;
  }
};

// Read once in each deliverable, on first use; a document libxml2 refuses
// gives no rows, as an unreadable tree did.
const std::vector<TableRow>& TableRows() {
  static const std::vector<TableRow> rows = [] {
    const std::string text = Vqo::ReadOptionTableResource();
    xmlSAXHandler handler{};
    handler.initialized = XML_SAX2_MAGIC;
    handler.startElementNs = &RowCollector::Start;
    handler.endElementNs = &RowCollector::End;
    RowCollector collector;
    if (xmlSAXUserParseMemory(&handler, &collector, text.data(), static_cast<int>(text.size())) != 0)
      collector.rows.clear();
    return std::move(collector.rows);
  }();
  return rows;
}

}  // namespace

void XMLOptionReader::ReadOptions() {
  for (const TableRow& row : TableRows()) {
    VQOptionInfo record = row.record;
    if (row.hasSection) record.sectionValid = SectionApplies(row.section.c_str());
    g_INIOptionsDefaultMap.options.push_back(std::move(record));
  }
}

void XMLOptionReader::ReadOptions(std::int64_t type, std::int64_t subType) {
  filterByTarget = true;
  targetType = type;
  targetSubType = subType;
  ReadOptions();
}

void XMLOptionReader::GetOption(VQXMLNode* node, void* context) {
  static_cast<XMLOptionReader*>(context)->ParseOption(node);
}

void XMLOptionReader::ParseOption(VQXMLNode* node) {
  auto attribute = [node](const char* name) { return node->GetAttributeValue(name); };
  VQOptionInfo record = MakeRecord(attribute);
  if (const char* v = node->GetAttributeValue("INIFileSectionName")) record.sectionValid = SectionApplies(v);
  g_INIOptionsDefaultMap.options.push_back(std::move(record));
}

bool XMLOptionReader::SectionApplies(const char* section) const {
  return filterByTarget ? IsSectionValid(Vqe::U8CString(section), static_cast<std::uint64_t>(targetType),
                                         static_cast<std::uint64_t>(targetSubType))
                        : true;
}

VQOptionInfo XMLOptionReader::MakeRecord(const AttributeLookup& attribute) {
  VQOptionInfo record;
  if (const char* v = attribute("name")) record.name = NullAsEmpty(v);
  if (const char* v = attribute("type")) record.type = GetType(v);
  if (const char* v = attribute("default")) record.defaultValue = GetDefault(v, record.type);
  if (const char* v = attribute("nameWzd")) record.nameWzd = NullAsEmpty(v);
  if (const char* v = attribute("IniDataType")) record.iniDataType = GetType(v);
  if (const char* v = attribute("CommandLineName")) record.commandLineName = v;
  if (const char* v = attribute("INIFileSectionName")) record.iniFileSectionName = NullAsEmpty(v);
  if (const char* v = attribute("ValidValues")) {
    const _OPTION_VALID_VALUE* first = nullptr;
    int count = GetDefaultValues(v, first);
    if (count > 0) {
      record.validValues = first;
      record.validValuesCount = static_cast<std::uint32_t>(count);
    }
  }
  if (const char* v = attribute("Hidden")) record.hidden = strcasecmp(v, "true") == 0;
  // The statement delimiter is free text whatever list a row names: every
  // target has its own terminator.
  if (record.name == "STATEMENT_DELIMITER") {
    record.validValues = nullptr;
    record.validValuesCount = 0;
  }
  return record;
}

enDefTypes XMLOptionReader::GetType(const char* text) {
  if (std::strcmp(text, "UINT") == 0) return DEF_TYPE_UINT;
  if (std::strcmp(text, "BOOL") == 0) return DEF_TYPE_BOOL;
  return DEF_TYPE_BSTR;
}

Vqe::U8CString XMLOptionReader::GetDefault(const char* text, std::int32_t type) {
  switch (type) {
    case DEF_TYPE_UINT: {
      // The first entries of their lists, which the constant table does not
      // carry under these names.
      if (std::strcmp(text, "OFR_WINDOWS") == 0 || std::strcmp(text, "IMPORD_CLEAN") == 0 ||
          std::strcmp(text, "DSN_TYPE_USERSYSTEM") == 0)
        return Vqe::U8CString("0");
      Vqe::U8CString number;
      if (GetConstValue(text, number)) return number;
      return Vqe::U8CString(text);
    }
    case DEF_TYPE_BOOL:
      return Vqe::U8CString(std::strcmp(text, "TRUE") == 0 ? "1" : "0");
    default:
      return Vqe::U8CString(text);
  }
}

bool XMLOptionReader::GetConstValue(const char* name, Vqe::U8CString& out) { return Vqo::GetConstValue(name, out); }

int XMLOptionReader::GetDefaultValues(const char* name, const _OPTION_VALID_VALUE*& out) {
  return Vqo::GetDefaultValues(name, out);
}
