#pragma once
// Records every signal a QObject emits (its own and its bases' below QObject),
// by name, in the order they came.

#include <QMetaMethod>
#include <QObject>
#include <QStringList>

#include <utility>

namespace corvane::test {

class SignalLog : public QObject {
    Q_OBJECT
public:
    explicit SignalLog(QObject* source) {
        const QMetaObject* meta = source->metaObject();
        const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("record()"));
        for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal) connect(source, method, this, slot);
        }
    }
    QStringList take() { return std::exchange(log, {}); }
    QStringList log;

public slots:
    void record() {
        log << QString::fromLatin1(sender()->metaObject()->method(senderSignalIndex()).name());
    }
};

} // namespace corvane::test
