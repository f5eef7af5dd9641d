// The DDL thread of the parallel export: download threads hand finished
// tables over (with their data exporter and host proxy); one thread writes
// each table's DDL and load commands in the order the downloads finished,
// with the shared host carrying that table's output-file state.
#pragma once

#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInfo.h"

#include <atomic>
#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

class IDataExporter;
class IMorvaneInternal;
class IVQDBTableInfo;
class MorvaneProxyHub;

namespace TablesExporterMulti {

class IErrorHandler {
public:
    virtual ~IErrorHandler() = default;
    virtual void SendErrorEvent(const std::string& text) = 0;
    // A table failed (its rows or its DDL): the run decides whether the
    // other tables go on.
    virtual void TableFailed(const std::shared_ptr<IVQDBTableInfo>& /*table*/) {}
};

class CDDLController {
public:
    using Element =
        std::tuple<std::shared_ptr<IVQDBTableInfo>, std::shared_ptr<IDataExporter>, std::shared_ptr<MorvaneProxyHub>>;
    using FlatList = std::list<std::shared_ptr<IVQDBObjectInfo>>;

    CDDLController(IMorvaneInternal* host, VQDBObjectInfoListPtr objects, FlatList flatList,
                   IErrorHandler* errorHandler);
    ~CDDLController();

    void StartWork();
    void AddTable(std::shared_ptr<IVQDBTableInfo> table, std::shared_ptr<IDataExporter> exporter,
                  std::shared_ptr<MorvaneProxyHub> proxy);
    // loggedError: the first error line the table's data step wrote, for
    // the report.
    void MarkFailTable(std::shared_ptr<IVQDBTableInfo> table, bool reportDataError = true,
                       const std::string& loggedError = {});
    void DoFinishJob();
    void EmergencyStop();
    FlatList::iterator GetEndIter(FlatList::iterator start);
    int DDLConvertWork(const Element& element);

private:
    void Work();

    IMorvaneInternal* m_host;
    FlatList m_flatList;
    VQDBObjectInfoListPtr m_objects;
    IErrorHandler* m_errorHandler;
    std::atomic<bool> m_emergencyStop{false};
    std::atomic<bool> m_finish{false};
    std::thread m_thread;
    std::mutex m_queueMutex;
    std::condition_variable m_queueCondition;
    std::vector<Element> m_queue;
};

} // namespace TablesExporterMulti
