#pragma once
// A static, read-only set of rows held wholly on the caller's side.
// It stays readable after its connection has been closed.
#include "platform/runtime/variant.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace data {

class Recordset;
// A reference to a recordset; null means "no recordset".
using RecordsetPtr = std::shared_ptr<Recordset>;

// ADO's numbers for misuse of a recordset.
enum RecordsetError : int32_t {
    adErrItemNotFound = 3265,   // no column of that name
    adErrNoCurrentRecord = 3021,
    adErrObjectClosed = 3704,
};

class Recordset {
public:
    using Row = std::vector<rt::Variant>;

    Recordset(QStringList columns, std::vector<Row> rows);
    static RecordsetPtr create(QStringList columns, std::vector<Row> rows);

    // Shaped (hierarchical) results: each row holds one child recordset per chapter column.
    void setChapters(QStringList names, std::vector<std::vector<RecordsetPtr>> perRow);

    bool isOpen() const { return open_; }
    void close();  // throws 3704 when already closed

    bool eof() const;
    bool bof() const;
    void moveFirst();
    void moveNext();  // throws 3021 past the end
    long recordCount() const { return long(rows_.size()); }
    long absolutePosition() const { return pos_; }  // 0-based; recordCount() at the end

    int fieldCount() const { return int(columns_.size()); }
    const QStringList& fieldNames() const { return columns_; }
    // The current row's value in the named column, the name matched without regard to case.
    // Throws 3265 for an unknown name, 3021 when there is no current row, 3704 when closed.
    const rt::Variant& field(const QString& name) const;
    const rt::Variant& field(int index) const;
    bool hasField(const QString& name) const;

    // The current row's child recordset of a chapter column (shaped results).
    RecordsetPtr chapter(const QString& name) const;
    const QStringList& chapterNames() const { return chapterNames_; }

    // Direct access for code that walks all rows (reports, benchmarks).
    const std::vector<Row>& rows() const { return rows_; }
    int columnIndex(const QString& name) const;  // -1 when absent

private:
    void checkOpen() const;
    void checkCurrent() const;

    QStringList columns_;
    QHash<QString, int> index_;  // lower-case name -> column
    std::vector<Row> rows_;
    QStringList chapterNames_;
    std::vector<std::vector<RecordsetPtr>> chapters_;
    long pos_ = 0;
    bool open_ = true;
};

}  // namespace data
