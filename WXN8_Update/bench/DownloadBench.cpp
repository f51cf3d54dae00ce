// A 30 MB update archive downloaded from a service on the loopback address, its progress shown as the update
// manager's window shows it. Reports the speed and the process's peak memory.
#include "WXN8_Update/Engine/Download.h"
#include "WXN8_Update/Engine/UpdateTexts.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

namespace {

/** Answers every request with `size` bytes, written as fast as the connection takes them, on a thread of its own. */
class LoopbackService
{
public:
    explicit LoopbackService(qint64 size) : m_size(size)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays 0, so the system picks a free one; getsockname then reads it back for
        // url().
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(m_listener, 4) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            qFatal("cannot listen on the loopback address");
        m_port = ntohs(address.sin_port);
        // Started only once the socket listens, so a connection made right after construction
        // waits in the queue instead of being refused.
        m_thread = std::thread([this] { serve(); });
    }
    ~LoopbackService()
    {
        // The flag alone would not wake a thread blocked in accept(); shutting the listener down
        // makes that call fail, serve() returns, and join() can finish.
        m_stop = true;
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        m_thread.join();
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/archive.zip").arg(m_port); }

private:
    void serve()
    {
        // One 64 KB block is sent again and again, so the service, which shares the process, adds
        // little to the peak memory measured.
        const std::string body(64 * 1024, 'z');
        while (!m_stop) {
            const int connection = ::accept(m_listener, nullptr, nullptr);
            if (connection < 0)
                return;
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
                if (got <= 0)
                    break;
                request.append(buffer, size_t(got));
            }
            const std::string header =
                "HTTP/1.1 200 OK\r\nContent-Type: application/zip\r\nContent-Length: " + std::to_string(m_size) +
                "\r\nConnection: close\r\n\r\n";
            // MSG_NOSIGNAL turns a connection closed by the client into a failed send; otherwise
            // SIGPIPE would end the whole benchmark.
            bool open = ::send(connection, header.data(), header.size(), MSG_NOSIGNAL) == ssize_t(header.size());
            for (qint64 sent = 0; open && sent < m_size;) {
                // A send may take less than it was given, so sent advances by what was written and
                // the last part is cut to what remains. 30 MB is 31,457,280 bytes, or 480 full
                // blocks.
                const size_t part = size_t(qMin<qint64>(qint64(body.size()), m_size - sent));
                const ssize_t written = ::send(connection, body.data(), part, MSG_NOSIGNAL);
                open = written > 0;
                sent += written;
            }
            ::close(connection);
        }
    }

    qint64 m_size;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

void DownloadArchive(benchmark::State& state)
{
    const qint64 size = state.range(0) << 20;
    LoopbackService service(size);
    QTemporaryDir folder;
    const QString destination = folder.filePath(QStringLiteral("CNT 2.01.zip"));
    WXN8_Update::Download downloader;
    QString status;
    QObject::connect(&downloader, &WXN8_Update::Download::UpdateProgress, [&status](int percent) {
        status = WXN8_Update::UpdateTexts::text(QStringLiteral("downloading"))
                     .replace(QStringLiteral("[percent]"), QString::number(percent));
    });
    for (auto _ : state) {
        // Without this the size check below could pass on the file of the iteration before.
        QFile::remove(destination);
        if (!downloader.Go(service.url(), destination) || QFileInfo(destination).size() != size)
            state.SkipWithError(qPrintable(downloader.errorText()));
    }
    state.SetBytesProcessed(state.iterations() * size);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is in KB on Linux, so dividing by 1024 gives MB; it is the peak of the whole
    // process since its start, the service thread included.
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
}
// Measured in wall-clock time, because the calling thread spends part of the download waiting for
// data, which CPU time would leave out.
BENCHMARK(DownloadArchive)->Arg(30)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace
