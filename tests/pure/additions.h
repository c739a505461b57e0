// What a user adds to one of the program's workbooks in Excel or WPS, put
// into the workbook's parts as those programs keep it on saving: the
// markup in its place in a sheet, the parts it refers to, their
// relationships and content types. The workbook is the program's, its
// groups sheet first (sheet1.xml), its sites sheet second (sheet2.xml).
#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "ownworkbook.h"
#include "zipped.h"

namespace additions {

// Edits a workbook held as a list of named part texts, by string insertion at known markup rather
// than through an XML parser. The lowest step finds a part or creates it empty. Above it, helpers
// insert markup before an anchor and throw when the anchor is missing, and others build
// relationships, content types, shared strings and cells from that. The list at the end pairs
// ready-made edits with the WorkbookOwner value that belongs to each. An edit changes the parts in
// place and has to keep its ids, part names and content types in step across several parts.
inline std::string &part(std::vector<ZipPart> &parts, const std::string &name)
{
    const auto found = std::find_if(parts.begin(), parts.end(),
                                    [&](const ZipPart &part) { return part.name == name; });
    if (found != parts.end())
        return found->text;
    // Growing the vector can move the parts, so a reference from an earlier call may dangle once a
    // call creates a part.
    parts.push_back({name, {}});
    return parts.back().text;
}

// Puts what before the first at in the text, after `after` when given.
inline void insertBefore(std::string &text, const std::string &at, const std::string &what,
                         const std::string &after = {})
{
    // The search for the anchor starts where `after` begins, not at its end; without `after` it
    // starts at the top of the text.
    const std::size_t from = after.empty() ? 0 : text.find(after);
    // A missing `after` carries npos on to the check below, so it throws like a missing anchor
    // instead of falling back to the first match in the text.
    const std::size_t where = from == text.npos ? from : text.find(at, from);
    if (where == text.npos)
        throw std::runtime_error("no " + at + " to add to");
    text.insert(where, what);
}

inline void contentType(std::vector<ZipPart> &parts, const std::string &type)
{
    // The string may hold several elements, as the comment entry's Default and Override do; they
    // go in together as the last children.
    insertBefore(part(parts, "[Content_Types].xml"), "</Types>", type);
}

// A relationship of the sheet's (1 or 2) to its part.
inline void relate(std::vector<ZipPart> &parts, int sheet, const std::string &id,
                   const std::string &type, const std::string &target, bool external = false)
{
    std::string &rels =
        part(parts, "xl/worksheets/_rels/sheet" + std::to_string(sheet) + ".xml.rels");
    // A sheet without relationships has just been given an empty part, which needs this skeleton
    // so that the insertion below finds a closing tag. Later calls for the same sheet add to it.
    if (rels.empty())
        rels = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
               "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
               "relationships\"></Relationships>";
    // The id must be unused in this sheet's relationships and match the r:id in the sheet's markup
    // where there is one. An internal target is relative to xl/worksheets, hence the "../" in
    // callers; an external one is a URL.
    insertBefore(rels, "</Relationships>",
                 "<Relationship Id=\"" + id +
                     "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                     "relationships/" +
                     type + "\" Target=\"" + target + "\"" +
                     (external ? " TargetMode=\"External\"" : "") + "/>");
}

inline std::string &sheet(std::vector<ZipPart> &parts, int number)
{
    // A number without a sheet gives a new empty part, not an error; an insertion into it then
    // throws for want of its anchor.
    return part(parts, "xl/worksheets/sheet" + std::to_string(number) + ".xml");
}

// Texts typed into cells, kept as Excel keeps them: shared strings, their
// part named by the workbook's relationships.
inline void sharedStrings(std::vector<ZipPart> &parts, const std::vector<std::string> &texts)
{
    std::string items;
    // Texts go in unescaped, so they must already be valid markup. Their order sets the index that
    // cells refer to: the first is 0, the second 1.
    for (const std::string &text : texts)
        items += "<si><t>" + text + "</t></si>";
    // This replaces the whole part, so one call has to bring all the texts of an edit. Both counts
    // are the number of texts, which fits while each text is distinct and used by one cell.
    part(parts, "xl/sharedStrings.xml") =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"" +
        std::to_string(texts.size()) + "\" uniqueCount=\"" + std::to_string(texts.size()) + "\">" +
        items + "</sst>";
    // The fixed id has to be free in the workbook's relationships, and a second call on the same
    // parts would add it twice.
    insertBefore(part(parts, "xl/_rels/workbook.xml.rels"), "</Relationships>",
                 "<Relationship Id=\"rId90\" Type=\"http://schemas.openxmlformats.org/"
                 "officeDocument/2006/relationships/sharedStrings\" "
                 "Target=\"sharedStrings.xml\"/>");
    contentType(parts, "<Override PartName=\"/xl/sharedStrings.xml\" "
                       "ContentType=\"application/vnd.openxmlformats-officedocument."
                       "spreadsheetml.sharedStrings+xml\"/>");
}

// A cell put at the end of a row of the sheet.
inline void addCell(std::vector<ZipPart> &parts, int number, int row, const std::string &cell)
{
    // The closing quote in the row's anchor keeps row 2 from matching row 20. From there the first
    // </row> is the end of that row, so the new cell must belong to the right of those already in
    // it. A row the sheet lacks throws.
    insertBefore(sheet(parts, number), "</row>", cell, "<row r=\"" + std::to_string(row) + "\"");
}

// It has no character that markup must escape, so it can go as it is into both a shared string and
// a comment.
const std::string note = "机房在3楼，需UPS";

// Custom properties as WPS writes its own on every save, an Office that
// labels documents its sensitivity label, and a user their own of every
// kind.
inline const std::vector<planning::XlsxProperty> &othersProperties()
{
    using Kind = planning::XlsxProperty::Kind;
    // Values are text whatever the kind: the integer is "-3", the boolean "true", the date an ISO
    // time in UTC. One text value holds an ampersand and angle brackets, which matter to any code
    // that writes it into markup.
    static const std::vector<planning::XlsxProperty> properties = {
        {"ICV", Kind::Text, "8F0C3A5E1B2D4E6F9A7B8C9D0E1F2A3B_13"},
        {"KSOProductBuildVer", Kind::Text, "2052-12.1.0.16120"},
        {"MSIP_Label_3c2f7a9e-5b1d-4c8e-9f0a-1d2e3f4a5b6c_Enabled", Kind::Text, "true"},
        {"MSIP_Label_3c2f7a9e-5b1d-4c8e-9f0a-1d2e3f4a5b6c_SetDate", Kind::Text,
         "2024-03-05T02:11:09Z"},
        {"MSIP_Label_3c2f7a9e-5b1d-4c8e-9f0a-1d2e3f4a5b6c_Name", Kind::Text, "内部"},
        {"MSIP_Label_3c2f7a9e-5b1d-4c8e-9f0a-1d2e3f4a5b6c_ContentBits", Kind::Text, "0"},
        {"审核人", Kind::Text, "王工 &amp; <李工>"},
        {"版本", Kind::Integer, "-3"},
        {"预算", Kind::Number, "12.5"},
        {"已审核", Kind::Boolean, "true"},
        {"审核日期", Kind::Date, "2024-05-01T08:00:00Z"},
    };
    return properties;
}

// The edit is a plain function pointer, so the lambdas in the list can capture nothing; they reach
// the note text because it is at namespace scope.
struct Addition {
    const char *name;
    planning::WorkbookOwner owner;
    void (*add)(std::vector<ZipPart> &parts);
};

// Entries are alternatives, each meant for a fresh copy of the parts. Several reuse rId1 on the
// second sheet or write the shared strings anew, so two applied to one copy could clash.
inline const std::vector<Addition> &all()
{
    using planning::WorkbookOwner;
    static const std::vector<Addition> additions = {
        {"a note typed in the column after the sites sheet's", WorkbookOwner::OtherColumns,
         [](std::vector<ZipPart> &parts) {
             sharedStrings(parts, {note});
             // With t="s" the value is an index into the shared strings, so 0 shows the note. N is
             // the column next to M, where the filter entry's range A1:M5 ends.
             addCell(parts, 2, 2, "<c r=\"N2\" t=\"s\"><v>0</v></c>");
         }},
        {"a column of notes with its header on the sites sheet", WorkbookOwner::OtherColumns,
         [](std::vector<ZipPart> &parts) {
             sharedStrings(parts, {"备注", note});
             addCell(parts, 2, 1, "<c r=\"N1\" t=\"s\"><v>0</v></c>");
             // Index 1 is the second text, the note, in row 3; row 2 stays without a cell in this
             // column.
             addCell(parts, 2, 3, "<c r=\"N3\" t=\"s\"><v>1</v></c>");
         }},
        {"a header of the sites sheet typed over", WorkbookOwner::OtherColumns,
         [](std::vector<ZipPart> &parts) {
             sharedStrings(parts, {"机房"});
             // The reference is taken after the shared strings are added, since adding that part
             // may move the sheet's text.
             std::string &sites = sheet(parts, 2);
             const std::size_t at = sites.find("<c r=\"B1\"");
             // The span runs from the start of the B1 cell through its closing tag, whose length
             // is the 4. With the cell at 100 and </c> at 130, 34 characters are replaced. A sheet
             // without B1 makes replace throw.
             sites.replace(at, sites.find("</c>", at) + 4 - at,
                           "<c r=\"B1\" s=\"1\" t=\"s\"><v>0</v></c>");
         }},
        {"a number far right of the groups sheet", WorkbookOwner::OtherColumns,
         [](std::vector<ZipPart> &parts) { addCell(parts, 1, 2, "<c r=\"AD2\"><v>3</v></c>"); }},
        {"a column headed after the groups sheet's results", WorkbookOwner::OtherColumns,
         [](std::vector<ZipPart> &parts) {
             sharedStrings(parts, {"施工队"});
             // AD is column 30 (26 + 4), the column the entry above uses too. That one has no t
             // attribute, so its 3 is the number itself and needs no shared string.
             addCell(parts, 1, 1, "<c r=\"AD1\" t=\"s\"><v>0</v></c>");
         }},
        {"a comment (a note)", WorkbookOwner::Comments,
         [](std::vector<ZipPart> &parts) {
             // The sheet's markup names only the VML drawing, by rId2. The comments part is
             // reached through its relationship type alone, so rId1 appears nowhere in the sheet.
             insertBefore(sheet(parts, 2), "</worksheet>", "<legacyDrawing r:id=\"rId2\"/>");
             relate(parts, 2, "rId1", "comments", "../comments1.xml");
             relate(parts, 2, "rId2", "vmlDrawing", "../drawings/vmlDrawing1.vml");
             part(parts, "xl/comments1.xml") =
                 "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                 "<comments xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                 "<authors><author>张工</author></authors><commentList>"
                 "<comment ref=\"A2\" authorId=\"0\"><text><r><t>" +
                 note + "</t></r></text></comment></commentList></comments>";
             // Row and column count from 0 here, so 1 and 0 mean A2, the cell that the comment's
             // ref names; the two must agree.
             part(parts, "xl/drawings/vmlDrawing1.vml") =
                 "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" "
                 "xmlns:x=\"urn:schemas-microsoft-com:office:excel\">"
                 "<v:shape type=\"#_x0000_t202\"><x:ClientData ObjectType=\"Note\">"
                 "<x:Row>1</x:Row><x:Column>0</x:Column></x:ClientData></v:shape></xml>";
             // The Default covers parts ending in vml, while the comments part ends in plain xml
             // and so needs an Override by name.
             contentType(parts, "<Default Extension=\"vml\" ContentType=\"application/"
                                "vnd.openxmlformats-officedocument.vmlDrawing\"/>"
                                "<Override PartName=\"/xl/comments1.xml\" ContentType=\""
                                "application/vnd.openxmlformats-officedocument.spreadsheetml."
                                "comments+xml\"/>");
         }},
        {"a hyperlink", WorkbookOwner::Hyperlinks,
         [](std::vector<ZipPart> &parts) {
             // A worksheet's children have a fixed order in which hyperlinks come before
             // pageMargins, so this can't simply go at the end.
             insertBefore(sheet(parts, 2), "<pageMargins",
                          "<hyperlinks><hyperlink ref=\"A2\" r:id=\"rId1\"/></hyperlinks>");
             relate(parts, 2, "rId1", "hyperlink", "https://example.com/site/1", true);
         }},
        {"a picture", WorkbookOwner::Drawings,
         [](std::vector<ZipPart> &parts) {
             insertBefore(sheet(parts, 2), "</worksheet>", "<drawing r:id=\"rId1\"/>");
             relate(parts, 2, "rId1", "drawing", "../drawings/drawing1.xml");
             // The anchor counts from 0, so column 14 and row 1 are cell O2, and 952500 EMU is 100
             // pixels at 96 dpi. The rId1 inside is looked up in the drawing's own relationships,
             // not in the sheet's.
             part(parts, "xl/drawings/drawing1.xml") =
                 "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                 "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/"
                 "spreadsheetDrawing\" xmlns:a=\"http://schemas.openxmlformats.org/drawingml/"
                 "2006/main\"><xdr:oneCellAnchor><xdr:from><xdr:col>14</xdr:col>"
                 "<xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row><xdr:rowOff>0</xdr:rowOff>"
                 "</xdr:from><xdr:ext cx=\"952500\" cy=\"952500\"/><xdr:pic><xdr:nvPicPr>"
                 "<xdr:cNvPr id=\"2\" name=\"机房平面图\"/><xdr:cNvPicPr/></xdr:nvPicPr>"
                 "<xdr:blipFill><a:blip r:embed=\"rId1\" xmlns:r=\"http://schemas."
                 "openxmlformats.org/officeDocument/2006/relationships\"/></xdr:blipFill>"
                 "<xdr:spPr/></xdr:pic><xdr:clientData/></xdr:oneCellAnchor></xdr:wsDr>";
             // The relationship helper writes only for sheets, so the drawing's part is written
             // out whole.
             part(parts, "xl/drawings/_rels/drawing1.xml.rels") =
                 "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                 "relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas."
                 "openxmlformats.org/officeDocument/2006/relationships/image\" "
                 "Target=\"../media/image1.png\"/></Relationships>";
             // Only the eight-byte PNG signature is stored, with no image data, so the part can be
             // recognised as a PNG but not drawn.
             part(parts, "xl/media/image1.png") = std::string("\x89PNG\r\n\x1a\n", 8);
             contentType(parts, "<Default Extension=\"png\" ContentType=\"image/png\"/>"
                                "<Override PartName=\"/xl/drawings/drawing1.xml\" ContentType="
                                "\"application/vnd.openxmlformats-officedocument.drawing+xml\"/>");
         }},
        {"a drop-down list of RAID levels", WorkbookOwner::DataValidations,
         [](std::vector<ZipPart> &parts) {
             // The range starts at row 2 to leave the header out. The inner quotes make the
             // formula a literal list split at commas, not a reference to cells.
             insertBefore(sheet(parts, 1), "<pageMargins",
                          "<dataValidations count=\"1\"><dataValidation type=\"list\" "
                          "allowBlank=\"1\" showInputMessage=\"1\" showErrorMessage=\"1\" "
                          "sqref=\"J2:J100\"><formula1>\"raid5,raid6\"</formula1>"
                          "</dataValidation></dataValidations>");
         }},
        {"capacities past 100 TB in red", WorkbookOwner::ConditionalFormats,
         [](std::vector<ZipPart> &parts) {
             insertBefore(sheet(parts, 2), "<pageMargins",
                          "<conditionalFormatting sqref=\"G2:G20\"><cfRule type=\"cellIs\" "
                          "dxfId=\"0\" priority=\"1\" operator=\"greaterThan\"><formula>100"
                          "</formula></cfRule></conditionalFormatting>");
             // The rule's dxfId 0 is an index into this list, so the empty list must gain an entry
             // or the rule would point at nothing. The replacement needs that exact empty element
             // in the styles and throws without it.
             std::string &styles = part(parts, "xl/styles.xml");
             const std::string none = "<dxfs count=\"0\"/>";
             styles.replace(styles.find(none), none.size(),
                            "<dxfs count=\"1\"><dxf><font><color rgb=\"FFFF0000\"/></font>"
                            "</dxf></dxfs>");
         }},
        {"a filter on the sites", WorkbookOwner::Tables,
         [](std::vector<ZipPart> &parts) {
             insertBefore(sheet(parts, 2), "<pageMargins", "<autoFilter ref=\"A1:M5\"/>");
             // Excel keeps a sheet's filter also as a hidden name over the same range.
             // localSheetId counts from 0, so 1 is the second sheet. The edit therefore adds a
             // defined name yet belongs to Tables, unlike the next entry.
             insertBefore(part(parts, "xl/workbook.xml"), "<calcPr",
                          "<definedNames><definedName name=\"_xlnm._FilterDatabase\" "
                          "localSheetId=\"1\" hidden=\"1\">'站点'!$A$1:$M$5</definedName>"
                          "</definedNames>");
         }},
        {"a name given to a site's cell", WorkbookOwner::DefinedNames,
         [](std::vector<ZipPart> &parts) {
             // Without localSheetId or hidden, this is a visible name for the whole workbook,
             // which sets it apart from the filter's.
             insertBefore(part(parts, "xl/workbook.xml"), "<calcPr",
                          "<definedNames><definedName name=\"主机房\">'站点'!$A$2</definedName>"
                          "</definedNames>");
         }},
        {"a custom property of a list", WorkbookOwner::Properties,
         [](std::vector<ZipPart> &parts) {
             // The pid must differ from those already in the part. A vector holds two values under
             // one name, a shape that none of the single-valued kinds listed earlier has.
             insertBefore(part(parts, "docProps/custom.xml"), "</Properties>",
                          "<property fmtid=\"{D5CDD505-2E9C-101B-9397-08002B2CF9AE}\" pid=\"9\" "
                          "name=\"审核人\"><vt:vector size=\"2\" baseType=\"lpwstr\">"
                          "<vt:lpwstr>王工</vt:lpwstr><vt:lpwstr>李工</vt:lpwstr></vt:vector>"
                          "</property>");
         }},
    };
    return additions;
}

} // namespace additions
