#pragma once
// The style's one dark theme: fixed colours and the two special fonts, read by
// QML as the singleton Theme. Nothing in it ever changes, so nothing notifies.
#include <QColor>
#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace corvane::app {

class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor deep READ deep CONSTANT FINAL)
    Q_PROPERTY(QColor window READ window CONSTANT FINAL)
    Q_PROPERTY(QColor base READ base CONSTANT FINAL)
    Q_PROPERTY(QColor alternateBase READ alternateBase CONSTANT FINAL)
    Q_PROPERTY(QColor raised READ raised CONSTANT FINAL)
    Q_PROPERTY(QColor line READ line CONSTANT FINAL)
    Q_PROPERTY(QColor strongLine READ strongLine CONSTANT FINAL)
    Q_PROPERTY(QColor text READ text CONSTANT FINAL)
    Q_PROPERTY(QColor mutedText READ mutedText CONSTANT FINAL)
    Q_PROPERTY(QColor disabledText READ disabledText CONSTANT FINAL)
    Q_PROPERTY(QColor white READ white CONSTANT FINAL)
    Q_PROPERTY(QColor accent READ accent CONSTANT FINAL)
    Q_PROPERTY(QColor onAccent READ onAccent CONSTANT FINAL)
    Q_PROPERTY(QColor red READ red CONSTANT FINAL)
    Q_PROPERTY(QColor orange READ orange CONSTANT FINAL)
    Q_PROPERTY(QColor yellow READ yellow CONSTANT FINAL)
    Q_PROPERTY(QColor green READ green CONSTANT FINAL)
    Q_PROPERTY(QColor purple READ purple CONSTANT FINAL)
    Q_PROPERTY(QColor grey READ grey CONSTANT FINAL)
    Q_PROPERTY(QFont captionFont READ captionFont CONSTANT FINAL)
    Q_PROPERTY(QFont fixedFont READ fixedFont CONSTANT FINAL)

public:
    using QObject::QObject;

    QColor deep() const { return QColor(0x08, 0x0a, 0x13); }
    QColor window() const { return QColor(0x0e, 0x12, 0x21); }
    QColor base() const { return QColor(0x14, 0x1a, 0x2b); }
    QColor alternateBase() const { return QColor(0x1a, 0x21, 0x35); }
    QColor raised() const { return QColor(0x22, 0x2a, 0x40); }
    QColor line() const { return QColor(0x46, 0x59, 0x70); }
    QColor strongLine() const { return QColor(0x78, 0x8b, 0xa8); }
    QColor text() const { return QColor(0xf1, 0xf3, 0xfa); }
    QColor mutedText() const { return QColor(0xc3, 0xcc, 0xde); }
    QColor disabledText() const { return QColor(0x89, 0x96, 0xae); }
    QColor white() const { return QColor(0xff, 0xff, 0xff); }
    QColor accent() const { return QColor(0xa6, 0xc4, 0xff); }
    QColor onAccent() const { return QColor(0x10, 0x16, 0x26); }
    QColor red() const { return QColor(0xff, 0xa6, 0xb2); }
    QColor orange() const { return QColor(0xff, 0xb3, 0x8b); }
    QColor yellow() const { return QColor(0xff, 0xd7, 0x79); }
    QColor green() const { return QColor(0x80, 0xdf, 0xb2); }
    QColor purple() const { return QColor(0xca, 0xb4, 0xff); }
    QColor grey() const { return QColor(0x92, 0xa1, 0xbb); }

    // The application font in DemiBold, read afresh so it follows font changes.
    QFont captionFont() const;
    // The system fixed font, with the first known of a few well-drawn families.
    QFont fixedFont() const;
};

} // namespace corvane::app
