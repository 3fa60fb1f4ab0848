<SCRIPT>
类型=读书笔记
名称=$subject
作者=$reader
索引文件=gobook-notes.lst
</SCRIPT>
<TITLE>"$TITLE"</TITLE>
<CENTER><BR><FONT SIZE=18 COLOR=#602000><B>"$subject"</B></FONT><BR><BR></CENTER>
<DIV STYLE="margin-left:40;margin-right:40">
读者："$reader"<BR><BR>
"$text"
<BR><BR><A HREF="CLOSE">关闭</A>
</DIV>
