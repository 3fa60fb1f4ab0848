var A: array[1000] of string; begin s := "ab"; g := 0; while g < 23 do begin s := s + s; g := g + 1; end; A := s; g := 0; while g < 1000 do begin A[g] := s + "x"; g := g + 1; end; end;
