unit Answer;
interface
var
  FONT_SIZE : integer;
implementation
procedure init;
begin
  FONT_SIZE := 12;
  SETASEDIT("");
end;
end.
