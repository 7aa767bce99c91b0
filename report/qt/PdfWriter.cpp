#include "report/qt/PdfWriter.h"

#include "report/qt/PagePainter.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cstdio>

namespace {

// A PDF text string: UTF-16BE with its byte order mark, written in hexadecimal.
QByteArray PdfText(const String& text)
{
    QByteArray hex = "<FEFF";
    for (QChar c : text)
        hex += QByteArray::number(c.unicode() + 0x10000, 16).mid(1).toUpper();
    return hex + ">";
}

QString XmlEscaped(const String& text)
{
    return text.toHtmlEscaped();
}

QByteArray XmpMetadata(const TfrxPdfInfo& info)
{
    const QString xmp
        = QStringLiteral(
            "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
            "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
            "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
            "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'"
            " xmlns:pdf='http://ns.adobe.com/pdf/1.3/' xmlns:xmp='http://ns.adobe.com/xap/1.0/'>\n"
            "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>%1</rdf:li></rdf:Alt></dc:title>\n"
            "<dc:creator><rdf:Seq><rdf:li>%2</rdf:li></rdf:Seq></dc:creator>\n"
            "<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>%3</rdf:li></rdf:Alt></dc:description>\n"
            "<xmp:CreatorTool>%4</xmp:CreatorTool>\n"
            "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end='w'?>")
              .arg(XmlEscaped(info.Title), XmlEscaped(info.Author), XmlEscaped(info.Subject), XmlEscaped(info.Creator));
    return xmp.toUtf8();
}

// Qt's writer has no author or subject, so the document gets an incremental update: a new
// information dictionary, a one-entry cross-reference section and a trailer that links back. The
// update is appended to the document already written on the device, read back only at its end.
void AppendInfo(QIODevice& device, const TfrxPdfInfo& info)
{
    // Qt ends the document with its trailer and startxref: a few hundred bytes.
    constexpr qint64 TailBytes = 64 * 1024;
    const qint64 size = device.size();
    const qint64 tailAt = std::max<qint64>(0, size - TailBytes);
    if (!device.seek(tailAt))
        return;
    const QByteArray end = device.read(size - tailAt);
    const qsizetype trailerAt = end.lastIndexOf("trailer");
    const qsizetype startXrefAt = end.lastIndexOf("startxref");
    if (trailerAt < 0 || startXrefAt < trailerAt)
        return;
    const QString trailer = QString::fromLatin1(end.mid(trailerAt, startXrefAt - trailerAt));
    const QString tail = QString::fromLatin1(end.mid(startXrefAt));
    const auto objects = QRegularExpression(QStringLiteral("/Size\\s+(\\d+)")).match(trailer);
    const auto root = QRegularExpression(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)")).match(trailer);
    const auto prev = QRegularExpression(QStringLiteral("startxref\\s+(\\d+)")).match(tail);
    if (!objects.hasMatch() || !root.hasMatch() || !prev.hasMatch())
        return;

    const int object = objects.captured(1).toInt();
    const QByteArray created
        = QDateTime::currentDateTimeUtc().toString(QStringLiteral("'D:'yyyyMMddHHmmss'Z'")).toLatin1();
    QByteArray update;
    if (!end.endsWith('\n'))
        update += '\n';
    const qint64 objectAt = size + update.size();
    update += QByteArray::number(object) + " 0 obj\n<<\n/Title " + PdfText(info.Title) + "\n/Author "
        + PdfText(info.Author) + "\n/Subject " + PdfText(info.Subject) + "\n/Creator " + PdfText(info.Creator)
        + "\n/Producer " + PdfText(info.Creator) + "\n/CreationDate (" + created + ")\n>>\nendobj\n";
    const qint64 xrefAt = size + update.size();
    update += "xref\n" + QByteArray::number(object) + " 1\n" + QByteArray::number(objectAt).rightJustified(10, '0')
        + " 00000 n \n";
    update += "trailer\n<<\n/Size " + QByteArray::number(object + 1) + "\n/Root " + root.captured(1).toLatin1()
        + "\n/Info " + QByteArray::number(object) + " 0 R\n/Prev " + prev.captured(1).toLatin1() + "\n>>\n";
    update += "startxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    if (device.seek(size))
        device.write(update);
}

// Paints the pages on the device, which must be open for reading and writing, then appends the
// information dictionary.
void WritePdfTo(QIODevice& device, const TfrxPreparedPages& pages, const TfrxPdfInfo& info)
{
    {
        QPdfWriter writer(&device);
        writer.setResolution(1200);
        writer.setTitle(info.Title);
        writer.setCreator(info.Creator);
        writer.setDocumentXmpMetadata(XmpMetadata(info));
        QPainter painter;
        if (pages.empty()) {
            // An empty report is still a valid document: one blank sheet.
            painter.begin(&writer);
            painter.end();
        } else {
            PaintPages(writer, painter, pages);
        }
    }
    AppendInfo(device, info);
}

}  // namespace

QByteArray PdfBytes(const TfrxPreparedPages& pages, const TfrxPdfInfo& info)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    WritePdfTo(buffer, pages, info);
    buffer.close();
    return bytes;
}

void WritePdf(const TfrxPreparedPages& pages, const TfrxPdfInfo& info, const String& fileName)
{
    const String failed = QStringLiteral("No se puede escribir el archivo %1").arg(fileName);
    // Written beside the file and put in its place once whole, so that a failure halfway leaves
    // the former file as it was. Where nothing may be made beside it, it is written in place.
    const QFileInfo target(fileName);
    QTemporaryFile temp(target.absoluteDir().filePath(target.fileName() + QStringLiteral(".XXXXXX")));
    if (!temp.open()) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadWrite | QIODevice::Truncate))
            throw Exception(failed);
        WritePdfTo(file, pages, info);
        if (!file.flush() || file.error() != QFileDevice::NoError)
            throw Exception(failed);
        return;
    }
    WritePdfTo(temp, pages, info);
    // A new file may be read by all, as files made in place are; a replaced one keeps its own.
    constexpr QFileDevice::Permissions NewFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const QFileDevice::Permissions permissions = target.exists() ? QFile::permissions(fileName) : NewFile;
    if (!temp.flush() || temp.error() != QFileDevice::NoError || !temp.setPermissions(permissions))
        throw Exception(failed);
    temp.close();
    // rename replaces the former file in one step.
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(fileName).constData()) != 0)
        throw Exception(failed);
    temp.setAutoRemove(false);
}
