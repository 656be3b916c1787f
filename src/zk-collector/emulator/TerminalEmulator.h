#pragma once

#include "zk-collector/Protocol.h"
#include "zk-collector/SimulatedTerminal.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>

#include <memory>

class QTcpServer;
class QTcpSocket;
class QUdpSocket;

// Serves a simulated terminal folder over the terminals' network protocol, on TCP and UDP at
// the same port.
class TerminalEmulator : public QObject {
    Q_OBJECT
public:
    TerminalEmulator(const QString& folder, int recordLayout, QObject* parent = nullptr);
    ~TerminalEmulator() override;

    // Without TCP only UDP is served (a terminal that answers on UDP alone).
    bool listen(const QHostAddress& address, quint16 port, bool tcp, QString* error);
    quint16 port() const;

private:
    struct Session {
        quint16 id = 0;
        bool open = false;
        std::unique_ptr<zk::SimulatedTerminal> device;
        QByteArray outgoing; // bulk data waiting to be fetched in pieces
        QByteArray upload;   // template being sent to the terminal
        QByteArray tcpBuffer;
    };

    void acceptConnection();
    void readTcp(QTcpSocket* socket);
    void readUdp();
    QList<QByteArray> handle(Session& s, const zk::proto::Packet& p);
    QList<QByteArray> handleOpen(Session& s, const zk::proto::Packet& p);
    QByteArray bulkData(Session& s, quint16 request);
    QString userBySerial(Session& s, quint16 serial);
    quint16 nextSession();

    QString folder;
    int layout;
    std::unique_ptr<QTcpServer> server;
    std::unique_ptr<QUdpSocket> udp;
    QHash<QTcpSocket*, std::shared_ptr<Session>> tcpSessions;
    QHash<QString, std::shared_ptr<Session>> udpSessions;
    quint16 sessionCounter = 0x4C00;
};
