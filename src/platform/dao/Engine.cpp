// The engine, its workspaces (with their transactions) and databases.

#include "platform/dao/Creation.h"
#include "platform/dao/Objects.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FileSystemError.h"
#include "platform/files/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <climits>

namespace dao {

using namespace detail;

namespace {

// The file name a database path (Windows form, or native) ends in.
QString fileNameOf(const QString& path)
{
    const qsizetype slash =
        std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return path.mid(slash + 1);
}

// "C:\DATA\ZULDEF" means "C:\DATA\ZULDEF.mdb": a file name without extension
// opens the engine's default one.
QString withDefaultExtension(const QString& path)
{
    const QString name = fileNameOf(path);
    if (name.isEmpty() || name.contains(QLatin1Char('.')))
        return path;
    return path + QStringLiteral(".mdb");
}

// Refuses, before anything is made, a database name too long for the disk to
// hold it with the engine's companions ("-wal", "-shm") beside it: 3055.
void refuseUnfitName(const QString& given)
{
    constexpr qsizetype kCompanionSuffix = 4;
    if (QFile::encodeName(fileNameOf(given)).size() + kCompanionSuffix > NAME_MAX)
        throw DaoError::make(errInvalidFileName);
}

// A look-up of the files layer on a database path as the program gives it
// (Windows form, or native), its errors told as the engine's.
template <typename LookUp> auto onDisk(const QString& given, LookUp&& lookUp)
{
    if (given.trimmed().isEmpty())
        throw DaoError::make(errInvalidFileName);
    try {
        return lookUp();
    } catch (const files::FileSystemError& e) {
        if (e.number() == files::BadFileName)
            throw DaoError::make(errInvalidFileName);
        // A folder on the way that could not be read (a look-up that raises):
        // neither a missing file nor a bad path, so it keeps its own number.
        if (e.number() == files::PathFileAccessError)
            throw DaoError(e.number(), e.description() + QStringLiteral(": ") + given);
        throw DaoError::make(errInvalidPath, given);
    }
}

// The disk path of an existing database file, in the spelling found in its
// folder. The name is looked up inside an open handle of that folder: 3024
// only when the folder was open and holds no such file (nothing there, or not
// a file), 3044 when the folder is not there, and 75 "Path/File access error"
// when the disk cannot tell (a folder on the way that refuses the search or
// cannot be listed, an I/O error, a loop of links): a file that may well be
// there is never told as missing.
QString databaseFile(const QString& given)
{
    const files::DiskName name = onDisk(given, [&] { return files::lookUpDiskName(given); });
    switch (name.answer) {
    case files::DiskName::File:
        return name.nativePath;
    case files::DiskName::Folder:
    case files::DiskName::OtherKind:
    case files::DiskName::NoSuchName:
        throw DaoError::make(errFileNotFound, given);
    case files::DiskName::FolderNotThere:
        throw DaoError::make(errInvalidPath, given);
    case files::DiskName::CannotTell:
        break;
    }
    throw diskCannotTell(given);
}

// The disk path for a new database file. The name is looked up inside an open
// handle of its folder, so a database that is there is never taken for a new
// one because its folder was away at one instant: 3204 for a name the folder
// holds, 3044 for a folder that is not there, 75 when the disk cannot tell.
QString newDatabaseFile(const QString& given)
{
    return newDatabasePath(onDisk(given, [&] { return files::lookUpDiskName(given); }), given);
}

std::shared_ptr<WorkspaceImpl>& defaultWorkspace()
{
    static std::shared_ptr<WorkspaceImpl> ws = [] {
        auto w = std::make_shared<WorkspaceImpl>();
        w->name = QStringLiteral("#Default Workspace#");
        w->user = QStringLiteral("admin");
        w->isDefault = true;
        return w;
    }();
    return ws;
}

} // namespace

// ---- WorkspaceImpl -------------------------------------------------------------------

namespace detail {

WorkspaceImpl::~WorkspaceImpl() = default;

void WorkspaceImpl::check() const
{
    if (closed)
        throw DaoError::make(errObjectInvalid);
}

std::vector<std::shared_ptr<Connection>> WorkspaceImpl::connections()
{
    std::vector<std::shared_ptr<Connection>> out;
    std::vector<std::weak_ptr<DatabaseImpl>> alive;
    for (const auto& w : databases) {
        auto d = w.lock();
        if (!d || d->closed || !d->conn)
            continue;
        alive.push_back(w);
        if (std::find(out.begin(), out.end(), d->conn) == out.end())
            out.push_back(d->conn);
    }
    databases = std::move(alive);
    return out;
}

void WorkspaceImpl::close()
{
    if (closed)
        return;
    for (const auto& c : connections())
        c->rollbackAll();
    level = 0;
    for (const auto& w : databases)
        if (auto d = w.lock())
            d->close();
    databases.clear();
    if (!isDefault)
        closed = true;
}

// ---- DatabaseImpl --------------------------------------------------------------------

DatabaseImpl::~DatabaseImpl()
{
    try {
        close();
    } catch (...) {
    }
}

void DatabaseImpl::check() const
{
    if (closed || !conn || conn->isClosed())
        throw DaoError::make(errObjectInvalid);
}

Connection& DatabaseImpl::connection() const
{
    check();
    return *conn;
}

void DatabaseImpl::close()
{
    if (closed)
        return;
    closed = true;
    for (const auto& w : recordsets)
        if (auto r = w.lock())
            r->close();
    recordsets.clear();
    if (conn && conn.use_count() == 1)
        conn->rollbackAll(); // the workspace's pending changes here are undone
    conn.reset();
}

} // namespace detail

// ---- Workspace -----------------------------------------------------------------------

Workspace::Workspace() = default;
Workspace::~Workspace() = default;
Workspace::Workspace(std::shared_ptr<WorkspaceImpl> impl) : m_impl(std::move(impl)) {}

static WorkspaceImpl& ws(const std::shared_ptr<WorkspaceImpl>& p)
{
    if (!p)
        throw DaoError::make(errObjectInvalid);
    p->check();
    return *p;
}

QString Workspace::Name() const
{
    return ws(m_impl).name;
}
QString Workspace::UserName() const
{
    return ws(m_impl).user;
}

static Database attach(const std::shared_ptr<WorkspaceImpl>& w, std::shared_ptr<Connection> conn,
                       const QString& name);

Database Workspace::OpenDatabase(const QString& path, bool exclusive, bool readOnly,
                                 const QString& connect)
{
    Q_UNUSED(exclusive);
    Q_UNUSED(connect);
    WorkspaceImpl& w = ws(m_impl);
    const QString given = withDefaultExtension(path);
    const QString native = databaseFile(given);
    // One connection per file and workspace: the workspace's transaction
    // then covers every handle on the file. The file's identity is looked for
    // before the open, and again as the open took it: a file that could not
    // be identified at the first look (its folder away at that instant) is
    // still never given a second connection.
    const auto openIn = [&](const QString& key) -> std::shared_ptr<Connection> {
        if (key.isEmpty())
            return nullptr;
        for (const auto& weak : w.databases) {
            auto d = weak.lock();
            if (d && !d->closed && d->conn && d->conn->key() == key &&
                d->conn->readOnly() == readOnly)
                return d->conn;
        }
        return nullptr;
    };
    if (auto conn = openIn(Connection::fileKey(native)))
        return attach(m_impl, std::move(conn), path);
    std::shared_ptr<Connection> opened = Connection::open(given, native, readOnly);
    if (auto conn = openIn(opened->key())) {
        opened->close();
        return attach(m_impl, std::move(conn), path);
    }
    return attach(m_impl, std::move(opened), path);
}

Database Workspace::CreateDatabase(const QString& path, const QString& locale, int options)
{
    Q_UNUSED(locale); // one collating order: the general one
    Q_UNUSED(options);
    ws(m_impl);
    const QString given = withDefaultExtension(path);
    refuseUnfitName(given);
    return attach(m_impl, Connection::create(given, newDatabaseFile(given)), path);
}

static Database attach(const std::shared_ptr<WorkspaceImpl>& w, std::shared_ptr<Connection> conn,
                       const QString& name)
{
    if (!conn->workspace) {
        conn->workspace = w.get();
        for (int i = conn->transactionDepth(); i < w->level; ++i)
            conn->beginLevel();
    }
    auto d = std::make_shared<DatabaseImpl>();
    d->workspace = w;
    d->conn = std::move(conn);
    d->name = name;
    w->databases.push_back(d);
    return Access::make<Database>(d);
}

void Workspace::BeginTrans()
{
    WorkspaceImpl& w = ws(m_impl);
    if (w.level >= 5)
        throw DaoError::make(errTooManyTransactions);
    const auto conns = w.connections();
    size_t begun = 0;
    try {
        for (const auto& c : conns) {
            c->beginLevel();
            ++begun;
        }
    } catch (...) {
        for (size_t i = 0; i < begun; ++i)
            conns[i]->rollbackLevel();
        throw;
    }
    ++w.level;
}

void Workspace::CommitTrans(int options)
{
    WorkspaceImpl& w = ws(m_impl);
    if (w.level == 0)
        throw DaoError::make(errCommitWithoutBegin);
    --w.level;
    std::exception_ptr first;
    for (const auto& c : w.connections()) {
        try {
            if (c->transactionDepth() > w.level)
                c->commitLevel((options & dbForceOSFlush) != 0);
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

void Workspace::Rollback()
{
    WorkspaceImpl& w = ws(m_impl);
    if (w.level == 0)
        throw DaoError::make(errCommitWithoutBegin);
    --w.level;
    for (const auto& c : w.connections())
        if (c->transactionDepth() > w.level)
            c->rollbackLevel();
}

void Workspace::Close()
{
    ws(m_impl).close();
}

// ---- DBEngine ------------------------------------------------------------------------

Workspace DBEngine::CreateWorkspace(const QString& name, const QString& user,
                                    const QString& password, int type)
{
    // Without a security database the engine knows one account: "admin"
    // with an empty password.
    if (user.compare(QLatin1String("admin"), Qt::CaseInsensitive) != 0 || !password.isEmpty())
        throw DaoError::make(errInvalidAccount);
    if (type != dbUseJet)
        throw DaoError::make(errInvalidArgument);
    auto w = std::make_shared<WorkspaceImpl>();
    w->name = name;
    w->user = user;
    return Workspace(w);
}

Workspace DBEngine::Workspaces(int index)
{
    if (index != 0)
        throw DaoError::make(errItemNotFound);
    return Workspace(defaultWorkspace());
}

Database DBEngine::OpenDatabase(const QString& path, bool exclusive, bool readOnly)
{
    return Workspaces(0).OpenDatabase(path, exclusive, readOnly);
}

Database DBEngine::CreateDatabase(const QString& path, const QString& locale, int options)
{
    return Workspaces(0).CreateDatabase(path, locale, options);
}

// ---- Database ------------------------------------------------------------------------

Database::Database() = default;
Database::~Database() = default;
Database::Database(std::shared_ptr<DatabaseImpl> impl) : m_impl(std::move(impl)) {}

static DatabaseImpl& dbi(const std::shared_ptr<DatabaseImpl>& p)
{
    if (!p)
        throw DaoError::make(errObjectInvalid);
    p->check();
    return *p;
}

QString Database::Name() const
{
    return dbi(m_impl).name;
}

void Database::Close()
{
    if (!m_impl)
        throw DaoError::make(errObjectInvalid);
    m_impl->close();
}

Recordset Database::OpenRecordset(const QString& name, int type, int options, int lockEdit)
{
    DatabaseImpl& d = dbi(m_impl);
    if (type != dbOpenTable)
        throw DaoError::make(errInvalidArgument);
    auto r = std::make_shared<RecordsetImpl>();
    r->database = m_impl;
    r->conn = d.conn;
    r->options = options;
    r->lockEdit = lockEdit;
    r->init(name);
    d.recordsets.push_back(r);
    return Recordset(r);
}

Appender Database::OpenAppender(const QString& table, const QStringList& fields)
{
    DatabaseImpl& d = dbi(m_impl);
    auto r = std::make_shared<RecordsetImpl>();
    r->database = m_impl;
    r->conn = d.conn;
    r->initAppend(table, fields);
    d.recordsets.push_back(r);
    return Appender(r);
}

} // namespace dao
