begin s := "qb"; g := 0; while g < 40 do begin s := s + 1; end; L[1] := s; end;
