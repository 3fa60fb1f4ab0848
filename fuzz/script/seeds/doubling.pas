begin s := "ab"; g := 0; while g < 40 do begin s := s + s; g := g + 1; end; L[1] := replaceblank(s); end;
