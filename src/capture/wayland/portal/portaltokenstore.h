#pragma once

#include <QString>

namespace tinctor {

// Keeps the screen-cast portal's restore token between runs, so that only the first run asks
// the user to share the screen. The token lets whoever holds it skip that question, so it is
// kept like a password: in a directory only the user may enter (0700), in a file only the user
// may read (0600), and it is never written anywhere else.
class PortalTokenStore final {
public:
    // directory: where the token file lives; made on the first save.
    explicit PortalTokenStore(QString directory);

    // $XDG_CONFIG_HOME/tinctor (~/.config/tinctor when unset).
    static QString defaultDirectory();

    // The saved token, or an empty string when there is none or it is not one the portal gives
    // (a restore token is a UUID).
    QString load() const;
    // Replaces the saved token; an empty token removes it. False when it could not be written.
    bool save(const QString& token) const;

    QString filePath() const;

private:
    QString m_directory;
};

} // namespace tinctor
