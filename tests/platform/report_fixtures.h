// Templates the report tests lay out (kept apart: moc does not read raw strings).
#pragma once

// Holds one band of each type the engine lays out: a title using memoDate, page header and footer
// with Page and TotalPages, a column header, a group on frxDM.F_Dept, master data over frxDM with
// [Line], and aggregates COUNT, SUM with a ",0.00" suffix and MoneyMinToBig.
inline const char kXml0[] = R"(<report name="t">
            <band type="ReportTitle" height="10"><text x="0" y="0" w="100" h="10">标题 [memoDate]</text></band>
            <band type="PageHeader" height="5"><text x="0" y="0" w="50" h="5">页眉</text></band>
            <band type="ColumnHeader" height="5"><text x="0" y="0" w="50" h="5">姓名</text><text x="50" y="0" w="50" h="5">实发</text></band>
            <band type="GroupHeader" height="5" condition="frxDM.F_Dept"><text x="0" y="0" w="50" h="5">部门 [frxDM.F_Dept]</text></band>
            <band type="MasterData" height="5" dataset="frxDM"><text x="0" y="0" w="50" h="5">[Line] [F_Name]</text><text x="50" y="0" w="50" h="5" format="0.00">[frxDM.F_gz115]</text></band>
            <band type="GroupFooter" height="5"><text x="0" y="0" w="50" h="5">小计 [COUNT()]</text><text x="50" y="0" w="50" h="5">[SUM(frxDM.F_gz115):,0.00]</text></band>
            <band type="Summary" height="5"><text x="0" y="0" w="50" h="5">合计</text><text x="50" y="0" w="50" h="5">[SUM(F_gz115)] [MoneyMinToBig(SUM(F_gz115))]</text></band>
            <band type="PageFooter" height="5"><text x="0" y="0" w="50" h="5">第[Page]页 共[TotalPages]页</text></band>
          </report>)";

// Sets a 100 by 60 page with margins of 5 on every side, so 50 units of height remain for a 10
// title, a 5 column header, a 5 footer and master rows 8 high.
inline const char kXml1[] = R"(<report name="t"><page width="100" height="60" left="5" top="5" right="5" bottom="5"/>
            <band type="ReportTitle" height="10"><text x="0" y="0" w="90" h="10">标题</text></band>
            <band type="ColumnHeader" height="5"><text x="0" y="0" w="90" h="5">列头</text></band>
            <band type="MasterData" height="8"><text x="0" y="0" w="90" h="8">[F_Code]</text></band>
            <band type="PageFooter" height="5"><text x="0" y="0" w="90" h="5">[Page]/[TotalPages]</text></band>
          </report>)";

// Links a DetailData band over frxDD to the master rows through masterfield and detailfield
// F_GoodName, printing each product's process code, name and a 0.00-formatted price.
inline const char kXml2[] = R"(<report name="t">
            <band type="MasterData" height="6"><text x="0" y="0" w="50" h="6">产品 [frxDM.F_GoodName]</text></band>
            <band type="DetailData" height="5" dataset="frxDD" masterfield="F_GoodName" detailfield="F_GoodName">
              <text x="5" y="0" w="30" h="5">[frxDD.F_gxCode] [frxDD.F_Name]</text><text x="40" y="0" w="20" h="5" format="0.00">[frxDD.F_Price]</text></band>
          </report>)";

// The master band names no dataset, and one summary text combines COUNT() with SUM(F_ID).
inline const char kXml3[] = R"(<report name="t">
            <band type="ColumnHeader" height="5"><text x="0" y="0" w="50" h="5">列头</text></band>
            <band type="MasterData" height="5"><text x="0" y="0" w="50" h="5">[F_Code]</text></band>
            <band type="Summary" height="5"><text x="0" y="0" w="50" h="5">共 [COUNT()] 人 [SUM(F_ID)]</text></band>
          </report>)";

// A single master band whose bracketed expression ends in a bare "+".
inline const char kXml4[] = R"(<report name="t"><band type="MasterData" height="5"><text x="0" y="0" w="50" h="5">[F_Code +]</text></band></report>)";

// Gathers the page, variable and element attributes: landscape orientation, a declared memoDate
// variable, newpage on the master band, text size, bold, alignment, wrap, autoheight, format,
// frame, fill and color, XML entities in the text, and a dashed line and a rect.
inline const char kXml5[] = R"(<report name="frX"><page width="210" height="297" orientation="landscape" left="12" top="8" right="12" bottom="8"/>
            <variables><variable name="memoDate"/></variables>
            <band type="MasterData" height="7.5" dataset="frxDM" newpage="1">
              <text x="1.5" y="0" w="30" h="7.5" size="9" bold="1" align="right" valign="top" wrap="1" autoheight="1" format="0.00" frame="ltrb" fill="#ffcd9b" color="#102030">A &amp; &lt;b&gt; [F_Code]</text>
              <line x="0" y="7" w="190" h="0" style="dash"/><rect x="0" y="0" w="5" h="5" framewidth="0.5"/>
            </band></report>)";

// A framed name column beside F_gz115, printed with a format pattern that begins with a currency
// sign.
inline const char kXml6[] = R"(<report name="t">
            <band type="MasterData" height="6"><text x="0" y="0" w="40" h="6" frame="ltrb">[F_Name]</text><text x="40" y="0" w="40" h="6" format="￥,0.00">[F_gz115]</text></band>
          </report>)";

