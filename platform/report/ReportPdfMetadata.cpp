/*
 * Builds an XMP packet in UTF-8 by collecting one element for each non-empty title, author and
 * subject and inserting them into a fixed RDF frame. These texts are escaped first, because a raw
 * "&" or "<" would break the XML. With the three empty, the frame and the creator tool remain.
 */
#include "platform/report/ReportPdfMetadata.h"

#include <QString>

namespace {

QString Escaped(const std::string& text) { return QString::fromStdString(text).toHtmlEscaped(); }

// The two-argument arg() fills both markers in one pass, so a "%1" inside the text stays as typed.
QString Alternative(const char* tag, const std::string& text) {
  return QStringLiteral("<%1><rdf:Alt><rdf:li xml:lang=\"x-default\">%2</rdf:li></rdf:Alt></%1>")
      .arg(QLatin1String(tag), Escaped(text));
}

}  // namespace

QByteArray ReportPdfMetadata(const PdfExportSettings& settings) {
  QString description;
  if (!settings.title.empty()) description += Alternative("dc:title", settings.title);
  if (!settings.author.empty())
    description += QStringLiteral("<dc:creator><rdf:Seq><rdf:li>%1</rdf:li></rdf:Seq></dc:creator>")
                       .arg(Escaped(settings.author));
  if (!settings.subject.empty()) description += Alternative("dc:description", settings.subject);
  const QString xmp = QStringLiteral(
                          "<?xpacket begin=\"\uFEFF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
                          "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">"
                          "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                          "<rdf:Description rdf:about=\"\" "
                          "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                          "xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" "
                          "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">"
                          "%1<xmp:CreatorTool>Yanuva</xmp:CreatorTool></rdf:Description>"
                          "</rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>")
                          .arg(description);
  return xmp.toUtf8();
}
