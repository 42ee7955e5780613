/*
 * Reads Orca's JSON settings and folds them into a ReaderKeyEcho. One OrcaEchoSettings starts at
 * its defaults and takes each settings object in turn, so a later object overrides an earlier one
 * switch by switch, and echo() then combines the switches into the answer. Nothing is cached: each
 * call of orcaKeyEcho() opens the files again.
 */
#include "platform/atspi/orcakeyecho.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace platform {
namespace {

// Orca's settings files are a few kilobytes; a larger one is not read.
constexpr qint64 settingsFileLimit = 4 * 1024 * 1024;

// The key echo switches as Orca names them.
struct OrcaEchoSettings {
    bool keyEcho = true;
    bool alphabetic = true;
    bool numeric = true;
    bool punctuation = true;
    bool space = true;
    bool byCharacter = false;

    // Only a switch present as a JSON boolean is taken; an absent one, or one written as 1 or
    // "true", keeps its earlier value. The order of the calls is therefore the order of
    // precedence.
    void take(const QJsonObject& settings) {
        const auto read = [&settings](const char* name, bool& value) {
            const QJsonValue found = settings.value(QLatin1String(name));
            if (found.isBool()) {
                value = found.toBool();
            }
        };
        read("enableKeyEcho", keyEcho);
        read("enableAlphabeticKeys", alphabetic);
        read("enableNumericKeys", numeric);
        read("enablePunctuationKeys", punctuation);
        read("enableSpace", space);
        read("enableEchoByCharacter", byCharacter);
    }

    // A key is echoed when key echo is on and its kind is, or when its character is echoed as
    // it is inserted.
    speech::ReaderKeyEcho echo() const {
        speech::ReaderKeyEcho echo;
        // With keyEcho off and byCharacter on, all four kinds are still echoed; with both off,
        // none is, whatever its own switch says.
        echo.letters = (keyEcho && alphabetic) || byCharacter;
        echo.digits = (keyEcho && numeric) || byCharacter;
        echo.punctuation = (keyEcho && punctuation) || byCharacter;
        echo.space = (keyEcho && space) || byCharacter;
        echo.deletions = true;
        return echo;
    }
};

QJsonObject readJson(const QString& path) {
    QFile file(path);
    // A missing file has size 0 and fails at open(). Invalid JSON, or a top level that is not an
    // object, also ends as an empty object, which take() passes over.
    if (file.size() > settingsFileLimit || !file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QJsonDocument::fromJson(file.readAll()).object();
}

QString startingProfile(const QJsonObject& general) {
    const QJsonValue profile = general.value(QLatin1String("startingProfile"));
    // The second element is the id: ["Work", "work"] gives "work". A missing value, a shorter
    // array or a non-string element gives an empty string, and so "default".
    const QString id = profile.toArray().at(1).toString();
    return id.isEmpty() ? QStringLiteral("default") : id;
}

}  // namespace

speech::ReaderKeyEcho orcaDefaultKeyEcho() {
    return OrcaEchoSettings{}.echo();
}

speech::ReaderKeyEcho orcaKeyEcho(const QString& settingsFolder, const QString& application) {
    OrcaEchoSettings settings;
    const QJsonObject user = readJson(settingsFolder + QStringLiteral("/user-settings.conf"));
    const QJsonObject general = user.value(QLatin1String("general")).toObject();
    settings.take(general);
    // The user's settings alone choose the profile; the same id then selects the section of the
    // application's file.
    const QString profile = startingProfile(general);
    settings.take(user.value(QLatin1String("profiles")).toObject().value(profile).toObject());
    const QJsonObject app =
        readJson(settingsFolder + QStringLiteral("/app-settings/") + application + ".conf");
    settings.take(app.value(QLatin1String("profiles"))
                      .toObject()
                      .value(profile)
                      .toObject()
                      .value(QLatin1String("general"))
                      .toObject());
    return settings.echo();
}

}  // namespace platform
