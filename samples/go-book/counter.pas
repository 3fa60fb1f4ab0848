unit Counter;
interface
var
  BRUSH_COLOR, PEN_COLOR, FONT_COLOR : string;
  FONT_SIZE : integer;
  blacktext, whitetext, leader : string;
  black, white, i, a, b, c, d : integer;
implementation
procedure init;
begin
  black := 0;
  white := 0;
end;

procedure button(x1, x2 : integer; caption : string);
begin
  PEN_COLOR := "#406080";
  BRUSH_COLOR := "#F0D8B0";
  a := 136;
  b := 164;
  RECTANGLE(x1, a, x2, b);
  a := x1 + 14;
  b := 142;
  TEXTOUT(a, b, caption);
end;

{ A row of at most ten stones, one for each capture, from x = 150. }
procedure stones(y, count : integer; color : string);
begin
  BRUSH_COLOR := color;
  PEN_COLOR := "#000000";
  i := 0;
  while (i < count) and (i < 10) do
  begin
    a := 150 + i * 22;
    b := a + 18;
    c := y + 18;
    ELLIPSE(a, y, b, c);
    i := i + 1;
  end;
end;

procedure paint;
begin
  FONT_SIZE := 12;
  PEN_COLOR := "#806040";
  BRUSH_COLOR := "#FFF6E0";
  a := WIDTH;
  b := HEIGHT;
  RECTANGLE(0, 0, a, b);
  FONT_COLOR := "#000000";
  blacktext := "黑方提子：" + inttostr(black);
  whitetext := "白方提子：" + inttostr(white);
  TEXTOUT(16, 22, blacktext);
  TEXTOUT(16, 62, whitetext);
  stones(20, black, "#000000");
  stones(60, white, "#FFFFFF");
  if black > white then leader := "黑方多提 " + inttostr(black - white) + " 子"
  else if white > black then leader := "白方多提 " + inttostr(white - black) + " 子"
  else leader := "双方提子一样多";
  FONT_COLOR := "#0000C0";
  BRUSH_COLOR := "#FFF6E0";
  TEXTOUT(16, 102, leader);
  button(16, 126, "黑提一子");
  button(140, 250, "白提一子");
  button(264, 340, "清零");
end;

procedure mousedown(btn, shift, x, y : integer);
begin
  if (y >= 136) and (y <= 164) then
  begin
    if (x >= 16) and (x <= 126) then black := black + 1
    else if (x >= 140) and (x <= 250) then white := white + 1
    else if (x >= 264) and (x <= 340) then
    begin
      black := 0;
      white := 0;
    end;
    { An IF without ELSE ends with the next statement of its block. }
    a := a;
  end;
  a := a;
end;
end.
