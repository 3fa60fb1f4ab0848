function fact(n: integer): integer; begin if n <= 1 then result := 1 else result := n * fact(n - 1); end;
procedure show(a: integer; var x: string); var i: integer; begin i := 0; repeat inc(i); until i >= 3; x := copy(s, 1, 2); end;
begin g := fact(5); s := "abc" + inttostr(g); A[1,2] := g DIV 7; L := "z"; while g > 100 do begin g := g - 7; end; show(1, s); @s.Click; end.
