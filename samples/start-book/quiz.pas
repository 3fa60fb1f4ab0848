unit Quiz;
interface
var
  BRUSH_COLOR, PEN_COLOR, FONT_COLOR : string;
  FONT_SIZE : integer;
  question, note, timetext, timerspec, given : string;
  okcaption, againcaption : string;
  seconds, solved, i, a, b, c, d : integer;
implementation
procedure restart;
begin
  seconds := 30;
  solved := 0;
  note := "";
  timerspec := "CLOCK 1000 TICK";
  CREATENEWTIMER(timerspec);
  STARTTIMER("CLOCK");
end;

procedure init;
begin
  question := "黑子还有几口气？";
  okcaption := "确定";
  againcaption := "再来一次";
  restart();
end;

procedure button(x1, x2 : integer; caption : string);
begin
  PEN_COLOR := "#806040";
  BRUSH_COLOR := "#C0E0F0";
  a := 96;
  b := 122;
  RECTANGLE(x1, a, x2, b);
  a := x1 + 12;
  b := 101;
  TEXTOUT(a, b, caption);
end;

procedure paint;
begin
  FONT_SIZE := 12;
  PEN_COLOR := "#806040";
  BRUSH_COLOR := "#E8F6FF";
  a := WIDTH;
  b := HEIGHT;
  RECTANGLE(0, 0, a, b);
  FONT_COLOR := "#602000";
  TEXTOUT(140, 16, question);
  PEN_COLOR := "#000000";
  i := 0;
  while i < 5 do
  begin
    a := 44 + i * 20;
    b := 24 + i * 20;
    MOVETO(24, a);
    LINETO(105, a);
    MOVETO(b, 44);
    LINETO(b, 125);
    i := i + 1;
  end;
  BRUSH_COLOR := "#FFFFFF";
  ELLIPSE(56, 56, 73, 73);
  BRUSH_COLOR := "#000000";
  ELLIPSE(56, 76, 73, 93);
  button(140, 210, okcaption);
  button(222, 330, againcaption);
  BRUSH_COLOR := "#E8F6FF";
  FONT_COLOR := "#0000C0";
  timetext := "还剩 " + inttostr(seconds) + " 秒";
  TEXTOUT(140, 56, timetext);
  FONT_COLOR := "#006000";
  TEXTOUT(24, 140, note);
end;

{ An IF without ELSE ends the routine when its condition fails, so every
  IF that other statements follow has an ELSE. }
procedure tick;
begin
  if seconds > 1 then seconds := seconds - 1
  else
  begin
    seconds := 0;
    STOPTIMER("CLOCK");
    if solved = 0 then note := "时间到了，按“再来一次”重新开始。" else note := note;
  end;
  DRAWTOPARENT();
end;

procedure judge;
begin
  if trim(given) = "3" then
  begin
    solved := 1;
    note := "答对了！黑子有三口气。";
    STOPTIMER("CLOCK");
  end
  else note := "不对，再数一数黑子旁边的空点。";
end;

procedure mousedown(btn, shift, x, y : integer);
begin
  { An IF without ELSE is completed by the next assignment. }
  if (y >= 96) and (y <= 122) and (x >= 140) and (x <= 210) then DOCUMENTRUN("CheckAnswer");
  x := x;
  if (y >= 96) and (y <= 122) and (x >= 222) and (x <= 330) then restart();
  x := x;
end;
end.
