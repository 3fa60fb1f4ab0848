begin g := 1 + 2 * 3 - (4 DIV 3) MOD 2; s := "5" + 1; g := NOT 5 AND 3 OR 1 XOR 2; if (g = 1) AND NOT (s <> "x") then g := 2 else if g < 0 then exit; s := uppercase(trim(" a ")) + chr(65) + inttohex(255) + rgbtocolor(1,2,3); g := round(2.5) + abs(0-3) + length(s) + hextoint("#FF"); s := Host.Value + getrandomstring(3); g := 1/200000*3; { c } (* c *) // c
end;
