// What reading a few lines of a file costs in memory when a very long line
// lies near them: the program replaces the global operator new to record the
// largest single allocation made while a read is watched.
#include "TestMain.h"

#include <zel/FileTextProvider.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> g_watching{false};
std::atomic<std::size_t> g_largest{0};

void* allocate(std::size_t size) noexcept
{
    if (g_watching.load(std::memory_order_relaxed)) {
        std::size_t largest = g_largest.load(std::memory_order_relaxed);
        while (size > largest && !g_largest.compare_exchange_weak(largest, size, std::memory_order_relaxed)) {
        }
    }
    return std::malloc(size == 0 ? 1 : size);
}

void* allocateOrThrow(std::size_t size)
{
    if (void* memory = allocate(size))
        return memory;
    throw std::bad_alloc();
}

// The largest single allocation made by whatever runs in its lifetime.
class AllocationWatch
{
public:
    AllocationWatch()
    {
        g_largest = 0;
        g_watching = true;
    }
    ~AllocationWatch() { g_watching = false; }
    AllocationWatch(const AllocationWatch&) = delete;
    AllocationWatch& operator=(const AllocationWatch&) = delete;

    std::size_t largest() const { return g_largest; }
};

// Far longer than any buffer a read of a few short lines needs.
const qint64 c_longLineBytes = qint64(16) << 20;
const std::size_t c_allowedBytes = std::size_t(1) << 20;

QByteArray numberedLines(int from, int count)
{
    QByteArray text;
    for (int i = from; i < from + count; ++i)
        text += "line " + QByteArray::number(i) + '\n';
    return text;
}

} // namespace

void* operator new(std::size_t size)
{
    return allocateOrThrow(size);
}
void* operator new[](std::size_t size)
{
    return allocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

class tst_TextProviderMemory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The watch itself must see what it is meant to catch.
        AllocationWatch watch;
        const std::string large(c_allowedBytes * 2, 'x');
        QVERIFY(watch.largest() >= large.size());
    }

    // The lines asked for share their block of 8 lines with a long line (a
    // hole of NUL bytes, which are ordinary bytes) before or after them: the
    // read costs no more memory than its answer and a small buffer, also when
    // the answer is the long line.
    void fewLinesBesideALongLine_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("last");
        QTest::addColumn<QByteArray>("text");

        QTest::newRow("long line first in the block") << QByteArray() << QByteArray("\na\nb\nc\n") << 2LL << 3LL
                                                      << QByteArray("b\nc\n");
        QTest::newRow("long line after the last asked") << QByteArray("a\nb\nc\nd\n") << QByteArray("\ne\n") << 2LL
                                                        << 3LL << QByteArray("c\nd\n");
        QTest::newRow("long open last line") << QByteArray("a\nb\nc\nd\n") << QByteArray() << 2LL << 3LL
                                             << QByteArray("c\nd\n");
        QTest::newRow("long line in the block of the last asked")
            << numberedLines(0, 10) << QByteArray("\n") << 6LL << 9LL << numberedLines(6, 4);
        QTest::newRow("long line asked for") << numberedLines(0, 7) << "\n" + numberedLines(8, 4) << 5LL << 8LL
                                             << numberedLines(5, 2) + QByteArray(int(c_longLineBytes), '\0') + '\n'
                + numberedLines(8, 1);
    }

    void fewLinesBesideALongLine()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(qint64, first);
        QFETCH(qint64, last);
        QFETCH(QByteArray, text);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("long.log"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(before), qint64(before.size()));
        QVERIFY(file.resize(before.size() + c_longLineBytes));
        QVERIFY(file.seek(file.size()));
        QCOMPARE(file.write(after), qint64(after.size()));
        file.close();

        FileTextProvider provider(path.toStdString());
        while (provider.update() && provider.hasPendingText()) {
        }
        QCOMPARE(provider.bytesIndexed(), before.size() + c_longLineBytes + after.size());

        std::string got;
        std::size_t largest = 0;
        {
            AllocationWatch watch;
            got = provider.getText(first, last);
            largest = watch.largest();
        }
        QCOMPARE(QByteArray(got.data(), int(got.size())), text);
        // A string grown by appending may hold twice what it holds.
        const std::size_t allowed = c_allowedBytes + 2 * std::size_t(text.size());
        QVERIFY2(largest < allowed, QByteArray::number(qulonglong(largest)).constData());
    }
};

ZEL_TEST_GUILESS_MAIN(tst_TextProviderMemory)
#include "tst_TextProviderMemory.moc"
