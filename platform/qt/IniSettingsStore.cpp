#include "IniSettingsStore.h"

#include <QByteArrayView>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace vornak {

namespace {

// How long a save waits for another process that is saving the same file.
constexpr int kLockWaitMilliseconds = 10000;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsHexDigit(char16_t c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

QString DecodeUtf8(QByteArrayView bytes) {
    // A U+FEFF inside a value is a character like any other, not a mark to drop.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    return decoder(bytes);
}

bool IsUtf8(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    const QString ignored = decoder(bytes);
    return !decoder.hasError();
}

// ---- Keys: "%20" for a blank, "%UXXXX" beyond Latin-1, "\" for the "/" between groups. ----

QByteArray EscapeKey(const QString& key) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    QByteArray result;
    for (const QChar qc : key) {
        const char16_t c = qc.unicode();
        if (c == '/') {
            result += '\\';
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   c == '_' || c == '-' || c == '.') {
            result += static_cast<char>(c);
        } else if (c <= 0xFF) {
            result += '%';
            result += kHex[c >> 4];
            result += kHex[c & 0xF];
        } else {
            result += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                result += kHex[(c >> shift) & 0xF];
        }
    }
    return result;
}

QString UnescapeKey(QByteArrayView raw) {
    QString result;
    qsizetype i = 0;
    while (i < raw.size()) {
        const char c = raw[i];
        if (c == '\\') {
            result += QLatin1Char('/');
            ++i;
            continue;
        }
        if (c == '%') {
            const bool wide = i + 1 < raw.size() && raw[i + 1] == 'U';
            const qsizetype first = i + (wide ? 2 : 1);
            const qsizetype digits = wide ? 4 : 2;
            bool complete = first + digits <= raw.size();
            for (qsizetype d = 0; complete && d < digits; ++d)
                complete = IsHexDigit(static_cast<unsigned char>(raw[first + d]));
            if (complete) {
                char16_t value = 0;
                for (qsizetype d = 0; d < digits; ++d)
                    value = static_cast<char16_t>(value * 16 + HexValue(raw[first + d]));
                result += QChar(value);
                i = first + digits;
                continue;
            }
        }
        qsizetype end = i + 1;
        while (end < raw.size() && raw[end] != '\\' && raw[end] != '%')
            ++end;
        result += DecodeUtf8(raw.sliced(i, end - i));
        i = end;
    }
    return result;
}

// ---- Values: backslash escapes, quotes around text with ";", "," or "=", "a, b" for a list. ----

struct Value {
    QStringList items; // one item, unless the file held a list
    bool isList = false;
};

Value UnescapeValue(QByteArrayView raw) {
    Value value;
    QString current;
    bool inQuotes = false;
    bool currentQuoted = false;
    qsizetype keep = 0; // trailing blanks before this length came from escapes and stay
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t'))
            ++i;
    };
    auto finishItem = [&] {
        if (!currentQuoted) {
            while (current.size() > keep && IsSpace(static_cast<char>(current.back().unicode())))
                current.chop(1);
        }
        value.items.append(current);
        current.clear();
        currentQuoted = false;
        keep = 0;
    };
    skipBlanks();
    while (i < raw.size()) {
        const char c = raw[i];
        if (c == '\\') {
            if (++i >= raw.size())
                break;
            const char e = raw[i++];
            switch (e) {
            case 'a':
                current += QLatin1Char('\a');
                break;
            case 'b':
                current += QLatin1Char('\b');
                break;
            case 'f':
                current += QLatin1Char('\f');
                break;
            case 'n':
                current += QLatin1Char('\n');
                break;
            case 'r':
                current += QLatin1Char('\r');
                break;
            case 't':
                current += QLatin1Char('\t');
                break;
            case 'v':
                current += QLatin1Char('\v');
                break;
            case '"':
            case '?':
            case '\'':
            case '\\':
                current += QLatin1Char(e);
                break;
            case 'x': {
                if (i < raw.size() && IsHexDigit(static_cast<unsigned char>(raw[i]))) {
                    char16_t code = 0;
                    while (i < raw.size() && IsHexDigit(static_cast<unsigned char>(raw[i])))
                        code = static_cast<char16_t>(code * 16 + HexValue(raw[i++]));
                    current += QChar(code);
                }
                break;
            }
            case '\n':
            case '\r':
                // A line continued on the next one.
                if (i < raw.size() && (raw[i] == '\n' || raw[i] == '\r') && raw[i] != e)
                    ++i;
                break;
            default:
                if (e >= '0' && e <= '7') {
                    char16_t code = static_cast<char16_t>(e - '0');
                    while (i < raw.size() && raw[i] >= '0' && raw[i] <= '7')
                        code = static_cast<char16_t>(code * 8 + (raw[i++] - '0'));
                    current += QChar(code);
                }
                break; // any other escaped character is dropped
            }
            keep = current.size();
        } else if (c == '"') {
            ++i;
            currentQuoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                keep = current.size();
                skipBlanks();
            }
        } else if (c == ',' && !inQuotes) {
            ++i;
            value.isList = true;
            finishItem();
            skipBlanks();
        } else {
            qsizetype end = i + 1;
            while (end < raw.size() && raw[end] != '\\' && raw[end] != '"' &&
                   (inQuotes || raw[end] != ','))
                ++end;
            current += DecodeUtf8(raw.sliced(i, end - i));
            i = end;
        }
    }
    finishItem();
    return value;
}

QByteArray EscapeText(const QString& text) {
    // Text marked as bytes keeps every character above ASCII as an escape, so that it reads
    // back as those bytes; other text is written as UTF-8.
    const bool asBytes = text.startsWith(QLatin1String("@ByteArray(")) ||
                         text.startsWith(QLatin1String("@Variant("));
    QStringEncoder toUtf8(QStringEncoder::Utf8);
    QByteArray result;
    bool needsQuotes = false;
    bool escapeNextIfHex = false; // a hex digit right after an escape would extend it
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == ';' || c == ',' || c == '=')
            needsQuotes = true;
        if (escapeNextIfHex && IsHexDigit(c)) {
            result += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        escapeNextIfHex = false;
        switch (c) {
        case 0:
            result += "\\0";
            escapeNextIfHex = true;
            break;
        case '\a':
            result += "\\a";
            break;
        case '\b':
            result += "\\b";
            break;
        case '\f':
            result += "\\f";
            break;
        case '\n':
            result += "\\n";
            break;
        case '\r':
            result += "\\r";
            break;
        case '\t':
            result += "\\t";
            break;
        case '\v':
            result += "\\v";
            break;
        case '"':
        case '\\':
            result += '\\';
            result += static_cast<char>(c);
            break;
        default:
            if (c <= 0x1F || (c >= 0x7F && asBytes)) {
                result += "\\x" + QByteArray::number(c, 16);
                escapeNextIfHex = true;
            } else if (asBytes || c < 0x80) {
                result += static_cast<char>(c);
            } else {
                result += toUtf8(QStringView(&qc, 1)); // holds a first surrogate for its pair
            }
        }
    }
    if (needsQuotes || (!result.isEmpty() && (result.front() == ' ' || result.back() == ' '))) {
        result.prepend('"');
        result.append('"');
    }
    return result;
}

QByteArray EscapeValue(const Value& value) {
    if (!value.isList)
        return EscapeText(value.items.value(0));
    QByteArray result;
    for (qsizetype i = 0; i < value.items.size(); ++i) {
        if (i != 0)
            result += ", ";
        result += EscapeText(value.items[i]);
    }
    return result;
}

// ---- The file: groups of key=value lines, each key known by "group/key". ----

class Entries {
public:
    void Set(const QString& key, Value value) {
        const auto found = index_.constFind(key);
        if (found != index_.constEnd()) {
            entries_[*found].second = std::move(value);
            return;
        }
        index_.insert(key, entries_.size());
        entries_.append({key, std::move(value)});
    }
    const Value* Find(const QString& key) const {
        const auto found = index_.constFind(key);
        return found == index_.constEnd() ? nullptr : &entries_[*found].second;
    }
    QByteArray Serialize() const;

private:
    QList<std::pair<QString, Value>> entries_;
    QHash<QString, qsizetype> index_;
};

QByteArray Entries::Serialize() const {
    // Groups in the order in which they first appear, each with its keys in their order.
    QStringList groups;
    QHash<QString, QList<qsizetype>> members;
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        const QString& key = entries_[i].first;
        const qsizetype slash = key.indexOf(QLatin1Char('/'));
        const QString group = slash < 0 ? QString() : key.left(slash);
        if (!members.contains(group))
            groups.append(group);
        members[group].append(i);
    }
    QByteArray result;
    for (const QString& group : groups) {
        if (!result.isEmpty())
            result += '\n';
        const QByteArray name = EscapeKey(group);
        if (group.isEmpty())
            result += "[General]";
        else if (name.compare("general", Qt::CaseInsensitive) == 0)
            result += "[%General]";
        else
            result += '[' + name + ']';
        result += '\n';
        for (const qsizetype i : members[group]) {
            const QString& key = entries_[i].first;
            const qsizetype slash = key.indexOf(QLatin1Char('/'));
            result += EscapeKey(slash < 0 ? key : key.mid(slash + 1));
            result += '=';
            result += EscapeValue(entries_[i].second);
            result += '\n';
        }
    }
    return result;
}

// Splits the file into its logical lines: a line break inside quotes or after a backslash
// continues the line, and ";" outside quotes starts a comment that runs to the end of the line.
struct Line {
    QByteArrayView text;
    qsizetype equals; // where the first "=" outside quotes is, or -1
};

QList<Line> SplitLines(QByteArrayView data) {
    QList<Line> lines;
    qsizetype pos = 0;
    while (pos < data.size()) {
        while (pos < data.size() && IsSpace(data[pos]))
            ++pos;
        if (pos >= data.size())
            break;
        if (data[pos] == ';') {
            while (pos < data.size() && data[pos] != '\n' && data[pos] != '\r')
                ++pos;
            continue;
        }
        const qsizetype start = pos;
        qsizetype equals = -1;
        bool inQuotes = false;
        while (pos < data.size()) {
            const char c = data[pos];
            if (c == '\\') {
                pos += 2;
                if (pos <= data.size() && (data[pos - 1] == '\n' || data[pos - 1] == '\r') &&
                    pos < data.size() && (data[pos] == '\n' || data[pos] == '\r') &&
                    data[pos] != data[pos - 1])
                    ++pos;
                continue;
            }
            if (c == '"')
                inQuotes = !inQuotes;
            else if (!inQuotes && (c == '\n' || c == '\r' || c == ';'))
                break;
            else if (c == '=' && !inQuotes && equals < 0)
                equals = pos - start;
            ++pos;
        }
        pos = qMin(pos, data.size());
        lines.append({data.sliced(start, pos - start), equals});
    }
    return lines;
}

Entries Parse(QByteArrayView data) {
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);
    Entries entries;
    QString prefix;       // the group's name and "/", or empty for the general group
    bool readable = true; // false under a group header that could not be read
    for (const Line& line : SplitLines(data)) {
        if (line.text.startsWith('[')) {
            const qsizetype close = line.text.indexOf(']');
            const QByteArrayView name =
                close < 0 ? QByteArrayView() : line.text.sliced(1, close - 1).trimmed();
            readable = close > 0 && IsUtf8(name);
            if (!readable)
                continue;
            if (name.compare("general", Qt::CaseInsensitive) == 0)
                prefix.clear();
            else if (name.compare("%general", Qt::CaseInsensitive) == 0)
                prefix = DecodeUtf8(name.sliced(1)) + QLatin1Char('/');
            else
                prefix = UnescapeKey(name) + QLatin1Char('/');
            continue;
        }
        if (!readable || line.equals < 0)
            continue;
        const QByteArrayView rawKey = line.text.first(line.equals).trimmed();
        const QByteArrayView rawValue = line.text.sliced(line.equals + 1);
        if (rawKey.isEmpty() || !IsUtf8(rawKey) || !IsUtf8(rawValue))
            continue;
        entries.Set(prefix + UnescapeKey(rawKey), UnescapeValue(rawValue));
    }
    return entries;
}

// ---- Variant level: how QSettings tells text from bytes and other types. ----

std::optional<std::string> ValueBytes(const Value& value) {
    if (value.isList || value.items.isEmpty())
        return std::nullopt;
    const QString& text = value.items.front();
    if (!text.startsWith(QLatin1Char('@')))
        return text.toStdString();
    if (text.startsWith(QLatin1String("@@")))
        return text.mid(1).toStdString();
    if (text.endsWith(QLatin1Char(')'))) {
        if (text.startsWith(QLatin1String("@ByteArray("))) {
            const QByteArray bytes = QStringView(text).sliced(11).chopped(1).toLatin1();
            return bytes.toStdString();
        }
        if (text.startsWith(QLatin1String("@String(")))
            return QStringView(text).sliced(8).chopped(1).toString().toStdString();
        for (const char* other :
             {"@Invalid(", "@Variant(", "@Rect(", "@Size(", "@Point(", "@DateTime("}) {
            if (text.startsWith(QLatin1String(other)))
                return std::nullopt; // not text
        }
    }
    return text.toStdString();
}

Value ValueOf(const std::string& bytes) {
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (!IsUtf8(view)) {
        const QString latin1 = QString::fromLatin1(view);
        return {{QLatin1String("@ByteArray(") + latin1 + QLatin1Char(')')}};
    }
    QString text = DecodeUtf8(view);
    if (text.startsWith(QLatin1Char('@')))
        text.prepend(QLatin1Char('@'));
    return {{text}};
}

QString FullKey(const QString& section, const QString& key) {
    return section.isEmpty() ? key : section + QLatin1Char('/') + key;
}

// ---- Files. ----

// The file that a chain of symbolic links ends in: it is replaced, the links stay.
QString FinalTarget(const QString& fileName) {
    QString path = fileName;
    for (int hop = 0; hop < 40; ++hop) {
        const QFileInfo info(path);
        if (!info.isSymLink())
            break;
        path = info.symLinkTarget();
    }
    return path;
}

// The whole file; an empty one when it does not exist. False when it exists but cannot be read.
bool ReadWhole(const QString& fileName, QByteArray& contents) {
    contents.clear();
    QFile file(fileName);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    contents = file.readAll();
    return file.error() == QFileDevice::NoError;
}

// Makes a rename or a new entry in the folder durable.
bool SyncFolder(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL; // EINVAL: nothing there to sync
    ::close(fd);
    return synced;
}

// The folder and any missing parents, each new one made durable in its parent.
bool MakeFolder(const QString& folder) {
    QStringList missing;
    for (QDir dir(folder); !dir.exists(); dir.setPath(QFileInfo(dir.path()).path())) {
        missing.prepend(dir.path());
        if (dir.isRoot())
            break;
    }
    if (missing.isEmpty())
        return QFileInfo(folder).isDir();
    if (!QDir().mkpath(folder))
        return false;
    for (const QString& made : missing) {
        if (!SyncFolder(QFileInfo(made).path()))
            return false;
    }
    return true;
}

// QLockFile's own wait doubles its pause after each try, up to seconds, which makes a queue of
// writers slow; a save holds the lock for milliseconds, so it is tried again at short steps.
bool TakeLock(QLockFile& lock) {
    QDeadlineTimer deadline(kLockWaitMilliseconds);
    while (!lock.tryLock(0)) {
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired())
            return false;
        QThread::msleep(2);
    }
    return true;
}

bool WriteAll(QSaveFile& file, const QByteArray& data) {
    qsizetype written = 0;
    while (written < data.size()) {
        const qint64 n = file.write(data.constData() + written, data.size() - written);
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

} // namespace

IniSettingsStore::IniSettingsStore(QString fileName) : fileName_(std::move(fileName)) {}

QString IniSettingsStore::UserFileName(const QString& application) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty())
        folder = QDir::homePath() + QLatin1String("/.config");
    return folder + QLatin1Char('/') + application + QLatin1String(".ini");
}

std::optional<std::string> IniSettingsStore::Read(const QString& section,
                                                  const QString& key) const {
    QByteArray contents;
    if (!ReadWhole(FinalTarget(fileName_), contents))
        return std::nullopt;
    const Entries entries = Parse(contents);
    const Value* value = entries.Find(FullKey(section, key));
    return value ? ValueBytes(*value) : std::nullopt;
}

bool IniSettingsStore::Write(const QString& section, const QString& key,
                             const std::string& value) const {
    const QString target = FinalTarget(fileName_);
    const auto updated = [&](const QByteArray& old) {
        Entries entries = Parse(old);
        entries.Set(FullKey(section, key), ValueOf(value));
        return entries.Serialize();
    };
    // Nearly every start stores the path that is stored already. When the file would come out
    // byte for byte as it is, it holds the value already, and neither a lock nor a flush to disk
    // need delay the menu.
    if (QByteArray current; ReadWhole(target, current) && !current.isEmpty() &&
                            updated(current) == current)
        return true;

    if (!MakeFolder(QFileInfo(fileName_).absolutePath()))
        return false;
    // The lock that QSettings takes as well, so that saves from several processes, and from
    // programs that edit the file through QSettings, follow one another.
    QLockFile lock(fileName_ + QLatin1String(".lock"));
    if (!TakeLock(lock))
        return false;

    QByteArray old;
    if (!ReadWhole(target, old))
        return false; // rewriting it would lose what it holds
    const QByteArray contents = updated(old);

    // Written beside the old file and renamed over it only when every byte is on disk, so that a
    // failure at any step leaves the old file as it was; QSaveFile keeps its permissions.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (!WriteAll(file, contents) || !file.flush() || ::fsync(file.handle()) != 0) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return false;
    return SyncFolder(QFileInfo(target).absolutePath());
}

} // namespace vornak
