// Placeholder, replaced by the real implementation.
#include "platform/data/recordset.h"
#include "platform/runtime/error.h"
namespace data {
Recordset::Recordset(QStringList columns, std::vector<Row> rows) : columns_(std::move(columns)), rows_(std::move(rows)) {
    for (int i = 0; i < columns_.size(); ++i) index_.insert(columns_[i].toLower(), i);
}
RecordsetPtr Recordset::create(QStringList c, std::vector<Row> r) { return std::make_shared<Recordset>(std::move(c), std::move(r)); }
void Recordset::setChapters(QStringList n, std::vector<std::vector<RecordsetPtr>> p) { chapterNames_ = std::move(n); chapters_ = std::move(p); }
void Recordset::close() { checkOpen(); open_ = false; }
bool Recordset::eof() const { return pos_ >= long(rows_.size()); }
bool Recordset::bof() const { return rows_.empty() || pos_ < 0; }
void Recordset::moveFirst() { pos_ = 0; }
void Recordset::moveNext() { checkCurrent(); ++pos_; }
int Recordset::columnIndex(const QString& n) const { return index_.value(n.toLower(), -1); }
bool Recordset::hasField(const QString& n) const { return columnIndex(n) >= 0; }
const rt::Variant& Recordset::field(const QString& n) const {
    int i = columnIndex(n);
    if (i < 0) throw rt::Error(adErrItemNotFound, "Item cannot be found in the collection corresponding to the requested name or ordinal.");
    return field(i);
}
const rt::Variant& Recordset::field(int i) const { checkCurrent(); return rows_[size_t(pos_)][size_t(i)]; }
RecordsetPtr Recordset::chapter(const QString& n) const {
    checkCurrent();
    int i = chapterNames_.indexOf(n, 0);
    return i < 0 ? nullptr : chapters_[size_t(pos_)][size_t(i)];
}
void Recordset::checkOpen() const { if (!open_) throw rt::Error(adErrObjectClosed, "Operation is not allowed when the object is closed."); }
void Recordset::checkCurrent() const {
    checkOpen();
    if (pos_ < 0 || pos_ >= long(rows_.size())) throw rt::Error(adErrNoCurrentRecord, "Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current record.");
}
}  // namespace data
