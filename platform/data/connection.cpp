// Placeholder, replaced by the real implementation.
#include "platform/data/connection.h"
namespace data {
Connection::Connection() = default;
Connection::~Connection() = default;
void Connection::open(const QString&, const QString&) { fail(14, "not built yet"); }
void Connection::close() {}
void Connection::beginTrans() { fail(1, "not open"); }
void Connection::commitTrans() { fail(1, "not open"); }
void Connection::rollbackTrans() { fail(1, "not open"); }
int Connection::execute(const QString&, const std::vector<rt::Variant>&) { fail(1, "not open"); }
RecordsetPtr Connection::query(const QString&, const std::vector<rt::Variant>&) { fail(1, "not open"); }
void Connection::setBusyTimeout(int) {}
int Connection::busyTimeout() { return 3000; }
QString Connection::resolveDataSource(const QString& s) { return s; }
void Connection::fail(int32_t n, const QString& d) { errors_.push_back({n, d, {}}); throw rt::Error(n, d); }
void Connection::failFromEngine(int rc) { fail(rc, "engine"); }
RecordsetPtr Connection::plainQuery(const QString&, const std::vector<rt::Variant>&) { return nullptr; }
}  // namespace data
