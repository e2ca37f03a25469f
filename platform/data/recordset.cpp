#include "platform/data/recordset.h"

#include "platform/runtime/error.h"

namespace data {

namespace {

[[noreturn]] void itemNotFound() {
    throw rt::Error(adErrItemNotFound,
                    QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
}

}  // namespace

Recordset::Recordset(QStringList columns, std::vector<Row> rows) : columns_(std::move(columns)), rows_(std::move(rows)) {
    // A name given twice (a join's "*") reads the first column of that name.
    for (int i = 0; i < columns_.size(); ++i) {
        const QString key = columns_[i].toLower();
        if (!index_.contains(key)) index_.insert(key, i);
    }
}

RecordsetPtr Recordset::create(QStringList columns, std::vector<Row> rows) {
    return std::make_shared<Recordset>(std::move(columns), std::move(rows));
}

void Recordset::setChapters(QStringList names, std::vector<std::vector<RecordsetPtr>> perRow) {
    if (perRow.size() != rows_.size())
        throw rt::Error(rt::errTypeMismatch, QStringLiteral("Chapters are needed for every row."));
    for (const auto& row : perRow)
        if (row.size() != size_t(names.size()))
            throw rt::Error(rt::errTypeMismatch, QStringLiteral("Every row needs one recordset per chapter."));
    chapterNames_ = std::move(names);
    chapters_ = std::move(perRow);
}

void Recordset::close() {
    checkOpen();
    open_ = false;
}

bool Recordset::eof() const { return pos_ >= long(rows_.size()); }
bool Recordset::bof() const { return rows_.empty() || pos_ < 0; }

void Recordset::moveFirst() {
    checkOpen();
    pos_ = 0;
}

void Recordset::moveNext() {
    checkCurrent();
    ++pos_;
}

int Recordset::columnIndex(const QString& name) const { return index_.value(name.toLower(), -1); }
bool Recordset::hasField(const QString& name) const { return columnIndex(name) >= 0; }

const rt::Variant& Recordset::field(const QString& name) const {
    checkOpen();
    const int i = columnIndex(name);
    if (i < 0) itemNotFound();
    return field(i);
}

const rt::Variant& Recordset::field(int index) const {
    checkCurrent();
    const Row& row = rows_[size_t(pos_)];
    if (index < 0 || size_t(index) >= row.size() || index >= columns_.size()) itemNotFound();
    return row[size_t(index)];
}

RecordsetPtr Recordset::chapter(const QString& name) const {
    checkCurrent();
    for (int i = 0; i < chapterNames_.size(); ++i)
        if (chapterNames_[i].compare(name, Qt::CaseInsensitive) == 0) return chapters_[size_t(pos_)][size_t(i)];
    return nullptr;
}

void Recordset::checkOpen() const {
    if (!open_) throw rt::Error(adErrObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
}

void Recordset::checkCurrent() const {
    checkOpen();
    if (pos_ < 0 || pos_ >= long(rows_.size()))
        throw rt::Error(adErrNoCurrentRecord,
                        QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. Requested "
                                       "operation requires a current record."));
}

}  // namespace data
