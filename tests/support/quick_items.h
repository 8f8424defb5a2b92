// What a Qt Quick item holds, for tests that look at the rows a list made.
#pragma once

#include <QQuickItem>

namespace corvane::test {

// The text items among an item's descendants.
inline int textItemsIn(const QQuickItem* item) {
    int count = 0;
    for (const QQuickItem* each : item->findChildren<QQuickItem*>())
        count += each->inherits("QQuickText");
    return count;
}

} // namespace corvane::test
