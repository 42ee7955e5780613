#pragma once

#include "core/codepage.h"
#include "fakes/files.h"

#include <QString>
#include <QTest>
#include <string>
#include <vector>

namespace fakes {

// What a run said, one "[...]" line an utterance, as a pupil heard it.
inline QString spokenTranscript(const std::vector<std::string>& spoken) {
    QString text;
    for (const std::string& item : spoken) {
        text += "[" + QString::fromStdString(core::cp1250ToUtf8(item)) + "]\n";
    }
    return text;
}

// Compares with a golden file below tests/data; PAVENA_UPDATE_GOLDEN=1 writes it anew instead.
inline void compareWithGolden(const QString& actual, const QString& name) {
    const QString path = QStringLiteral(PAVENA_TEST_DATA) + "/" + name;
    if (qEnvironmentVariableIsSet("PAVENA_UPDATE_GOLDEN")) {
        QVERIFY(writeFile(path, actual.toUtf8()));
    }
    QCOMPARE(actual, QString::fromUtf8(readFile(path)));
}

}  // namespace fakes
