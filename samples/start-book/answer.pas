unit Answer;
interface
var
  FONT_SIZE : integer;
  PEN_COLOR, BRUSH_COLOR : string;
  w, h : integer;
implementation
procedure init;
begin
  FONT_SIZE := 12;
  SETASEDIT("");
end;

procedure paint;
begin
  PEN_COLOR := "#806040";
  BRUSH_COLOR := "#FFFFFF";
  w := WIDTH;
  h := HEIGHT;
  RECTANGLE(0, 0, w, h);
end;
end.
