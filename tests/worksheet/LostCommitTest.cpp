// The connection dies while the commit's answer is on its way: the clerk hears what a new
// connection finds, never "存檔失敗" for lines that were committed.

#include "WorksheetFixture.h"

#include "app/globals.h"
#include "db/Connection.h"
#include "db/Dialect.h"
#include "platform/DbConnection.h"
#include "worksheet/WorksheetCommands.h"

#include <QRegularExpression>

#include <arpa/inet.h>
#include <atomic>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

/**
 * A relay on a loopback port in front of the test server that can cut a connection at the first
 * COMMIT it carries: after passing it on (the server commits, the answer never arrives) or before
 * (the server rolls back). After a cut it relays again, or refuses every new connection.
 */
class CommitCutter
{
public:
    // None relays every byte both ways; AfterCommit hands the first packet holding COMMIT to the
    // server and then closes both ends; BeforeCommit closes both ends without handing that packet
    // on.
    enum class Cut { None, AfterCommit, BeforeCommit };

    CommitCutter(quint16 upstream, Cut cut, bool refuseAfterCut) : m_upstream(upstream), m_refuse(refuseAfterCut)
    {
        m_cut = cut;
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 8);
        // The listener is bound to loopback with port 0, so the system picks a free port, which
        // getsockname reads back into m_port before the acceptor thread starts.
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_acceptor = std::thread([this] { accept(); });
    }

    ~CommitCutter()
    {
        // Setting m_stop ends the accept loop and every relay loop within one 100 ms poll; the
        // relays are joined only after the acceptor, since only the acceptor thread adds to
        // m_relays.
        m_stop = true;
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        m_acceptor.join();
        for (std::thread& relay : m_relays)
            relay.join();
    }

    quint16 port() const { return m_port; }
    bool cutDone() const { return m_cutDone; }

private:
    void accept()
    {
        while (!m_stop) {
            pollfd listening{m_listener, POLLIN, 0};
            // The 100 ms poll time-out is what lets the loop see m_stop; a time-out or a poll
            // error just goes round again.
            if (::poll(&listening, 1, 100) <= 0)
                continue;
            const int client = ::accept(m_listener, nullptr, nullptr);
            if (client < 0)
                continue;
            // After a cut with refusing on, each new client is accepted and closed at once, so the
            // save's connection to look up the commit cannot be made: the "cannot tell" case.
            if (m_cutDone && m_refuse) {
                ::close(client);
                continue;
            }
            const int server = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(m_upstream);
            // When the real server cannot be reached, the client is closed too and sees a dropped
            // connection.
            if (::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
                ::close(server);
                ::close(client);
                continue;
            }
            m_relays.emplace_back([this, client, server] { relay(client, server); });
        }
    }

    void relay(int client, int server)
    {
        char buffer[65536];
        pollfd ends[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        while (!m_stop) {
            if (::poll(ends, 2, 100) <= 0)
                continue;
            if (ends[0].revents) {
                const ssize_t n = ::read(client, buffer, sizeof buffer);
                if (n <= 0)
                    break;
                // Only the first packet with the text COMMIT, across all relays, counts, because
                // m_cutDone is set by whichever relay cuts first.
                const bool commit = m_cut != Cut::None && !m_cutDone &&
                                    std::search(buffer, buffer + n, "COMMIT", "COMMIT" + 6) != buffer + n;
                // The server never receives the COMMIT, so it rolls the transaction back once its
                // socket closes.
                if (commit && m_cut == Cut::BeforeCommit) {
                    m_cutDone = true;
                    break;
                }
                if (::write(server, buffer, size_t(n)) != n)
                    break;
                // The COMMIT has reached the server; the pause lets it commit before both sockets
                // close, so its answer never reaches the client.
                if (commit) {
                    // Long enough for the server to make the commit whose answer is then lost.
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    m_cutDone = true;
                    break;
                }
            }
            if (ends[1].revents) {
                const ssize_t n = ::read(server, buffer, sizeof buffer);
                // A closed or failing end on either side ends the relay and closes both sockets.
                if (n <= 0 || ::write(client, buffer, size_t(n)) != n)
                    break;
            }
        }
        ::close(client);
        ::close(server);
    }

    quint16 m_upstream;
    quint16 m_port = 0;
    bool m_refuse;
    std::atomic<Cut> m_cut{Cut::None};
    // Written by a relay thread and read by the acceptor and by the test through cutDone, hence
    // atomic.
    std::atomic<bool> m_cutDone{false};
    std::atomic<bool> m_stop{false};
    int m_listener = -1;
    std::thread m_acceptor;
    std::vector<std::thread> m_relays;
};

} // namespace

TEST_P(WorksheetTest, ACommitWhoseAnswerIsLostIsLookedUp)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "a server connection that can be cut";
    const struct {
        const char* name;
        CommitCutter::Cut cut;
        // refuse also makes the expected outcome Unknown; in that case the line was committed
        // (quantity 9) although the save reports failure.
        bool refuse; // the new connection cannot be made either
        bool saved;
        QString message;
        QString line;
    } cases[] = {
        {"committed", CommitCutter::Cut::AfterCommit, false, true, "存檔時與資料庫的連線中斷, 重新連線查核: 已存檔",
         "S01|DPX|鮮奶|9|45.5|M001"},
        {"rolled back", CommitCutter::Cut::BeforeCommit, false, false,
         "存檔時與資料庫的連線中斷, 重新連線查核: 未存檔, 請再存一次", "S01|DPX|鮮奶|5|45.5|"},
        {"cannot tell", CommitCutter::Cut::AfterCommit, true, false, "無法確認是否已存檔, 請重新設定配送量查看",
         "S01|DPX|鮮奶|9|45.5|M001"},
    };
    const QString direct = db->connectionString();
    // The server's port is the text between "Port=" and the next ';', so "Host=h;Port=5432;User=u"
    // gives 5432.
    const quint16 serverPort = direct.section(QStringLiteral("Port="), 1).section(QLatin1Char(';'), 0, 0).toUShort();
    for (const auto& c : cases) {
        // Each case starts from the same single line with quantity 5 and no material number.
        db->exec(QStringLiteral("delete from MATORDER"));
        order(QStringLiteral("S01"), QStringLiteral("DPX"), QStringLiteral("鮮奶"), 5, QStringLiteral("2026/12/01"), {},
              45.5);
        CommitCutter cutter(serverPort, c.cut, c.refuse);
        auto viaCutter = std::make_unique<DbConnection>();
        // The same connection string with its port replaced by the relay's, so only the program's
        // own connection passes through the cutter.
        viaCutter->setConnectionString(QString(direct).replace(QRegularExpression(QStringLiteral("Port=\\d+")),
                                                               QStringLiteral("Port=%1").arg(cutter.port())));
        viaCutter->setConnectionTimeout(3);
        viaCutter->open();
        // The relayed connection becomes the program's global connection, which the save and its
        // lookup use.
        DBConnHolder() = std::move(viaCutter);
        basADODB_SetDBType();
        ASSERT_TRUE(fmDPX0509_cmdCalc_Click(sel, sheet, notifier)) << c.name;
        // The first row's send column becomes 9, so a committed save leaves
        // S01|DPX|鮮奶|9|45.5|M001.
        sheet.setData(sheet.index(0, 5), QStringLiteral("9"), Qt::EditRole);
        RecordingNotifier told;
        // Starting from Failed, the check below shows the save sets Unknown only when the lookup
        // could not connect.
        SaveResult::Status outcome = SaveResult::Status::Failed;
        EXPECT_EQ(fmDPX0509_cmdSave_Click(sel, sheet, told, {}, &outcome), c.saved) << c.name;
        EXPECT_TRUE(cutter.cutDone()) << c.name;
        EXPECT_EQ(told.messages, QStringList{c.message}) << c.name;
        EXPECT_EQ(told.statuses.contains(QStringLiteral("存檔完成")), c.saved) << c.name;
        EXPECT_EQ(outcome == SaveResult::Status::Unknown, c.refuse) << c.name;
        // The relayed connection is dropped and a direct one opened, so saved() reads what the
        // server really holds.
        DBConnHolder().reset();
        db->openDBConn();
        EXPECT_EQ(saved(), QStringList{c.line}) << c.name;
    }
}
