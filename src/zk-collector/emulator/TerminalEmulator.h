#pragma once

#include "ReadPacing.h"
#include "zk-collector/Protocol.h"
#include "zk-collector/SimulatedTerminal.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QHostAddress>
#include <QObject>

#include <memory>

class QTcpServer;
class QTcpSocket;
class QUdpSocket;

// Serves a simulated terminal folder over the terminals' network protocol, on TCP and UDP at
// the same port, in the shapes a terminal sends: on TCP every frame is written on its own, a
// piece of a bulk read as PrepareData, one Data frame and AckOk; on UDP Data comes in packets of
// at most 1,024 bytes. Every packet leaves once the peer has read the one before (see
// ReadPacing.h).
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
    };
    // A TCP connection, or the address and port a UDP client sends from.
    struct Peer {
        Session session;
        QTcpSocket* socket = nullptr;
        QString udpKey;
        Endpoint endpoint;
        zk::proto::TcpFrameReader frames;
        QList<QByteArray> queue; // packets not yet sent, in order
        QDeadlineTimer readWait; // how long the peer is waited for to read the last packet
        quint64 bytesWritten = 0;
        bool closeWhenSent = false;
        bool retryPending = false;
    };
    struct Answer {
        quint16 command;
        QByteArray data = {};
    };

    void acceptConnection();
    void readTcp(QTcpSocket* socket);
    void readUdp();
    void queueAnswers(Peer& peer, const zk::proto::Packet& request);
    void sendQueued(const std::shared_ptr<Peer>& peer);
    bool peerReady(Peer& peer);
    QList<Answer> handle(Session& s, const zk::proto::Packet& p);
    QList<Answer> handleOpen(Session& s, const zk::proto::Packet& p);
    bool bulkData(Session& s, quint16 request, QByteArray& data);
    QString userBySerial(Session& s, quint16 serial);
    quint16 nextSession();

    QString folder;
    int layout;
    std::unique_ptr<QTcpServer> server;
    std::unique_ptr<QUdpSocket> udp;
    QHash<QTcpSocket*, std::shared_ptr<Peer>> tcpPeers;
    QHash<QString, std::shared_ptr<Peer>> udpPeers;
    quint16 sessionCounter = 0x4C00;
};
