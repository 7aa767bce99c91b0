/*
 * Keeps one process-wide list of server classes and turns a GUID or ProgID into a server object.
 * CreateRemoteServer searches the list and, on a miss, has LoadServerLibrary open a shared library
 * whose entry point registers its classes, then searches once more. The list is read and changed
 * only under RegistryLock, while library loading and factory calls run outside it.
 */
#include "db/AppServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>
#include <mutex>
#include <vector>

IAppServer::~IAppServer() = default;

namespace {

struct TServerClass {
    String Guid;  // without braces, upper case
    String ProgId;
    TServerFactory Factory;
};

std::mutex& RegistryLock()
{
    // Not recursive: code that holds it must not call the public registry functions. A local
    // static is built on first use, so registering from another file's static initializer works
    // too.
    static std::mutex lock;
    return lock;
}

std::vector<TServerClass>& Registry()
{
    static std::vector<TServerClass> classes;
    return classes;
}

String NormalGuid(const String& text)
{
    String t = Trim(text);
    if (t.startsWith(QLatin1Char('{')) && t.endsWith(QLatin1Char('}')))
        t = t.mid(1, t.size() - 2);
    return UpperCase(Trim(t));
}

bool LooksLikeGuid(const String& text)
{
    const String g = NormalGuid(text);
    if (g.size() != 36)
        return false;
    for (int i = 0; i < g.size(); ++i) {
        const QChar c = g[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != QLatin1Char('-') : !c.isDigit() && (c < QLatin1Char('A') || c > QLatin1Char('F')))
            return false;
    }
    return true;
}

// The lock must be held.
const TServerClass* Find(const String& guidOrProgId)
{
    const String guid = NormalGuid(guidOrProgId);
    const String progId = Trim(guidOrProgId);
    // The result points into the vector, so it is valid only while the lock is held. A class
    // without a ProgID is matched by GUID alone; otherwise an empty search text would find it.
    for (const TServerClass& c : Registry())
        if (c.Guid == guid || (!c.ProgId.isEmpty() && c.ProgId.compare(progId, Qt::CaseInsensitive) == 0))
            return &c;
    return nullptr;
}

// A ProgID becomes a file name; anything that could leave the folder is refused.
bool SafeLibraryName(const String& progId)
{
    if (progId.isEmpty() || progId.startsWith(QLatin1Char('.')) || progId.contains(QStringLiteral("..")))
        return false;
    for (QChar c : progId)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('.') && c != QLatin1Char('_')
            && c != QLatin1Char('-'))
            return false;
    return true;
}

String ServerLibraryFolder()
{
    // Asks the loader which binary contains this code, so the folder does not depend on the
    // working directory: /opt/app/lib/libdb.so gives /opt/app/lib/appservers.
    Dl_info info {};
    if (!dladdr(reinterpret_cast<void*>(&LoadServerLibrary), &info) || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteDir().filePath(QStringLiteral("appservers"));
}

}  // namespace

void RegisterServerClass(const String& classGuid, const String& progId, TServerFactory factory)
{
    std::lock_guard<std::mutex> guard(RegistryLock());
    auto& classes = Registry();
    const String guid = NormalGuid(classGuid);
    // A GUID is registered once: a repeat replaces the ProgID and factory in place.
    for (TServerClass& c : classes)
        if (c.Guid == guid) {
            c.ProgId = Trim(progId);
            c.Factory = std::move(factory);
            return;
        }
    classes.push_back(TServerClass {guid, Trim(progId), std::move(factory)});
}

void UnregisterServerClass(const String& classGuid)
{
    std::lock_guard<std::mutex> guard(RegistryLock());
    auto& classes = Registry();
    const String guid = NormalGuid(classGuid);
    for (auto it = classes.begin(); it != classes.end(); ++it)
        if (it->Guid == guid) {
            classes.erase(it);
            return;
        }
}

bool IsServerClassRegistered(const String& guidOrProgId)
{
    std::lock_guard<std::mutex> guard(RegistryLock());
    return Find(guidOrProgId) != nullptr;
}

bool LoadServerLibrary(const String& progId)
{
    const String name = Trim(progId);
    // An unbraced GUID would pass the character check, but libraries are named by ProgID, so it is
    // refused separately.
    if (!SafeLibraryName(name) || LooksLikeGuid(name))
        return false;
    const String folder = ServerLibraryFolder();
    if (folder.isEmpty())
        return false;
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(name + QStringLiteral(".so")));
    // Kept loaded for the life of the process: the registered factories live in it.
    void* library = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return false;
    auto registerServer = reinterpret_cast<void (*)()>(dlsym(library, "DllRegisterServer"));
    if (!registerServer)
        return false;
    // RegistryLock must be free here, because RegisterServerClass takes it.
    registerServer();
    return true;
}

std::shared_ptr<IAppServer> CreateRemoteServer(const String& guidOrProgId, const TServerConnectParams& params)
{
    TServerFactory factory;
    for (int attempt = 0; attempt < 2 && !factory; ++attempt) {
        if (attempt == 1 && !LoadServerLibrary(guidOrProgId))
            break;
        // The factory is copied out under the lock, so it stays usable if the class is replaced or
        // removed before the call below.
        std::lock_guard<std::mutex> guard(RegistryLock());
        if (const TServerClass* c = Find(guidOrProgId))
            factory = c->Factory;
    }
    if (!factory)
        throw EDatabaseError(QStringLiteral("Clase no registrada: %1").arg(guidOrProgId));
    return factory(params);
}
