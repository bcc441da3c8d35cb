// The saved screen-cast restore token: kept owner-only, read back only from a file that is the
// user's own and private, and only when it looks like a token the portal gives.

#include "capture/wayland/portal/portaltokenstore.h"
#include "fifotrap.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace tinctor;

namespace {

const QString Token = QStringLiteral("6f1c2a7e-3b4d-4e5f-8a9b-0c1d2e3f4a5b");

// Returns the file's own permission bits, masked with 07777, or -1 when the path cannot be
// inspected. lstat is used, so a symlink reports its own mode and not its target's. Example: a
// file set with chmod 0644 gives 0644.
int modeOf(const QString& path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return static_cast<int>(status.st_mode & 07777);
}

// Truncates or creates the file, writes the bytes, then sets the exact mode with chmod, so the
// umask in force at creation cannot change the mode a row asks for. A failed check here is
// recorded, but the calling test goes on running.
void writeFile(const QString& path, const QByteArray& bytes, int mode)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), static_cast<mode_t>(mode)), 0);
}

} // namespace

class TestPortalTokenStore final : public QObject {
    Q_OBJECT

private slots:
    void savedOwnerOnlyAndReadBack();
    void directoryMadePrivateEvenIfThere();
    void replacedTokenLeavesNothingBehind();
    void emptyTokenForgetsIt();
    void untrustedFiles_data();
    void untrustedFiles();
    void fifoInItsPlace();
};

void TestPortalTokenStore::savedOwnerOnlyAndReadBack()
{
    QTemporaryDir root;
    // The store's directory sits two levels under the temporary root and does not exist yet, so
    // save must create both levels. Loading before any save gives an empty string.
    const PortalTokenStore store(root.filePath(QStringLiteral("config/tinctor")));
    QCOMPARE(store.load(), QString());
    QVERIFY(store.save(Token));
    QCOMPARE(store.load(), Token);
    QCOMPARE(modeOf(store.filePath()), 0600);
    QCOMPARE(modeOf(root.filePath(QStringLiteral("config/tinctor"))), 0700);
}

void TestPortalTokenStore::directoryMadePrivateEvenIfThere()
{
    QTemporaryDir root;
    const QString directory = root.filePath(QStringLiteral("tinctor"));
    QVERIFY(QDir().mkpath(directory));
    // The directory is opened up to 0755 first, so the later 0700 check shows that save tightens
    // an existing directory as well as a new one.
    QCOMPARE(::chmod(QFile::encodeName(directory).constData(), 0755), 0);
    QVERIFY(PortalTokenStore(directory).save(Token));
    QCOMPARE(modeOf(directory), 0700);
}

void TestPortalTokenStore::replacedTokenLeavesNothingBehind()
{
    QTemporaryDir root;
    const PortalTokenStore store(root.path());
    // An older file that others could read is replaced, not rewritten in place.
    writeFile(store.filePath(), "00000000-0000-0000-0000-000000000000\n", 0644);
    QVERIFY(store.save(Token));
    QCOMPARE(store.load(), Token);
    QCOMPARE(modeOf(store.filePath()), 0600);
    // The listing includes hidden entries, so anything left beside the token file after the
    // replacement would lengthen the list past the single screencast-token entry.
    QCOMPARE(QDir(root.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("screencast-token")});
}

void TestPortalTokenStore::emptyTokenForgetsIt()
{
    QTemporaryDir root;
    const PortalTokenStore store(root.path());
    QVERIFY(store.save(Token));
    QVERIFY(store.save(QString()));
    QVERIFY(!QFile::exists(store.filePath()));
    QCOMPARE(store.load(), QString());
    QVERIFY(store.save(QString())); // nothing to forget is no failure
}

// Each row gives a file's content and mode, whether it is reached through a link, and what load
// must return. That is the bare token for one plain owner-only file, and an empty string for every
// other row.
void TestPortalTokenStore::untrustedFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("symlink");
    QTest::addColumn<QString>("loaded");

    const QByteArray token = Token.toLatin1();
    // The trailing space and newline are dropped, so this row expects the token back without them.
    QTest::newRow("trailing space and newline") << token + " \n" << 0600 << false << Token;
    QTest::newRow("others may read it") << token << 0644 << false << QString();
    QTest::newRow("group may read it") << token << 0640 << false << QString();
    // Here the content and mode go to a file named elsewhere, and the token path is a link to it,
    // so the target on its own would pass.
    QTest::newRow("a link to a token") << token << 0600 << true << QString();
    QTest::newRow("empty") << QByteArray() << 0600 << false << QString();
    QTest::newRow("not a token") << QByteArray("x; rm -rf ~") << 0600 << false << QString();
    QTest::newRow("two lines") << token + "\n" + token << 0600 << false << QString();
    // The file holds 4096 copies of one hex digit, so its length is what sets this row apart from
    // a token.
    QTest::newRow("far too long") << QByteArray(4096, 'a') << 0600 << false << QString();
}

void TestPortalTokenStore::untrustedFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(int, mode);
    QFETCH(bool, symlink);
    QTemporaryDir root;
    const PortalTokenStore store(root.path());
    if (symlink) {
        const QString elsewhere = root.filePath(QStringLiteral("elsewhere"));
        writeFile(elsewhere, content, mode);
        QVERIFY(QFile::link(elsewhere, store.filePath()));
    } else {
        writeFile(store.filePath(), content, mode);
    }
    QTEST(store.load(), "loaded");
}

void TestPortalTokenStore::fifoInItsPlace()
{
    // Refused like any file that is not a regular one, and at once: reading a FIFO waits for a
    // writer that never comes.
    QTemporaryDir root;
    const PortalTokenStore store(root.path());
    test::FifoTrap fifo(store.filePath());
    QVERIFY(fifo.isReady());
    // loaded starts out non-empty, so the final comparison shows that load both returned and gave
    // an empty string.
    QString loaded = QStringLiteral("unset");
    QVERIFY2(fifo.returnsUnaided([&] { loaded = store.load(); }), "the load waited on the FIFO");
    QCOMPARE(loaded, QString());
}

QTEST_APPLESS_MAIN(TestPortalTokenStore)
#include "tst_portaltokenstore.moc"
