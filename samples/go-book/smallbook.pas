unit SmallBook;
interface
var
  BRUSH_COLOR, PEN_COLOR, FONT_COLOR : string;
  FONT_SIZE : integer;
  docname, member, title : string;
  a, b : integer;
implementation
{ The little book is a nested document of this control, read from the
  book's member ten.txt; its links run its own script. }
procedure init;
begin
  docname := "ten";
  member := "ten.txt";
  title := "Ð¡Êé£ºÎ§ÆåÊ®¾÷";
  a := WIDTH - 20;
  b := HEIGHT - 50;
  CREATEDOC(docname, 10, 40, a, b);
  ADDSTREAMTODOC(docname, member);
  SHOWDOC(docname);
end;

procedure paint;
begin
  FONT_SIZE := 12;
  PEN_COLOR := "#806040";
  BRUSH_COLOR := "#F4ECD8";
  a := WIDTH;
  b := HEIGHT;
  RECTANGLE(0, 0, a, b);
  FONT_COLOR := "#602000";
  TEXTOUT(14, 12, title);
  PAINTDOC(docname);
end;
end.
